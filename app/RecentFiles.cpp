// The four recent files in the File menu and the reading position each remembers.
#include <QMenu>

#include "app/FileNames.h"
#include "app/QuillmereUnit.h"

QAction* TfrmQuillmere::MRUItem(int slot) const {
  return static_cast<QAction*>(AppSettings->MRUSlot(slot).MenuItem);
}

void TfrmQuillmere::CreateMRUItems() {
  const int separator = static_cast<int>(File1->actions().indexOf(MRUSeparator));
  for (int slot = 1; slot <= qm::kMRUCount; ++slot) {
    auto* item = new QAction(File1);
    item->setData(slot);
    connect(item, &QAction::triggered, this,
            [this, item] { RunCommand([this, item] { MRUOpenClick(item); }); });
    AppSettings->MRUSlot(slot).MenuItem = item;
    File1->insertAction(File1->actions().value(separator + slot), item);
  }
}

void TfrmQuillmere::UpdateMRUItems() {
  for (int slot = 1; slot <= qm::kMRUCount; ++slot) {
    const qm::MRUEntry& entry = AppSettings->MRUSlot(slot);
    QAction* item = MRUItem(slot);
    if (!item) continue;
    if (entry.FileName.empty()) {
      item->setVisible(false);
    } else {
      // The name alone, with no access key: "&" in a file name is shown as it is.
      item->setText(PathToQString(NameOnly(entry.FileName)).replace('&', QStringLiteral("&&")));
      item->setVisible(true);
      MRUSeparator->setVisible(true);
    }
  }
}

void TfrmQuillmere::FreeMRUItems() {
  if (!AppSettings) return;
  for (int slot = 1; slot <= qm::kMRUCount; ++slot) {
    QAction* item = MRUItem(slot);
    if (!item) continue;
    File1->removeAction(item);
    delete item;
    AppSettings->MRUSlot(slot).MenuItem = nullptr;
  }
}

void TfrmQuillmere::AddToMRU(const std::string& file_name) {
  int found = 0;
  for (int slot = 1; slot <= qm::kMRUCount && found == 0; ++slot) {
    if (SameText(AppSettings->MRUSlot(slot).FileName, file_name)) found = slot;
  }
  if (found == 0) {
    // The entries move down; the menu items stay with their slots.
    for (int slot = qm::kMRUCount; slot > 1; --slot) {
      qm::MRUEntry& to = AppSettings->MRUSlot(slot);
      const qm::MRUEntry& from = AppSettings->MRUSlot(slot - 1);
      to.FileName = from.FileName;
      to.Position = from.Position;
    }
    AppSettings->MRUSlot(1).FileName = file_name;
    AppSettings->MRUSlot(1).Position = 0;
    found = 1;
  }
  CurrentMRUSlot = found;
  UpdateMRUItems();
}

void TfrmQuillmere::MRUOpenClick(QAction* item) {
  // Copied now: the load closes the open document, which updates the list.
  const qm::MRUEntry entry = AppSettings->MRUSlot(item->data().toInt());
  if (FileExists(entry.FileName)) LoadDocument(entry.FileName, entry.Position);
}
