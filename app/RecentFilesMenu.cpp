/*
 * Keeps the recent-file entries of the settings in step with actions placed after a separator in a
 * menu. CreateMRUItems binds the settings and must come before the calls that use entries;
 * FreeMRUItems ends the binding. Slots count from 1, so a current slot of 0 means that no entry
 * belongs to the open document.
 */
#include "app/RecentFilesMenu.h"

#include <QMenu>

#include "app/FileNames.h"

TRecentFilesMenu::TRecentFilesMenu(QMenu& menu, QAction& separator, TOpenFile open)
    : menu_(menu), separator_(separator), open_(std::move(open)) {}

// The menu can outlive this object, so the items must go now; their click handlers refer to it.
TRecentFilesMenu::~TRecentFilesMenu() {
  FreeMRUItems();
}

void TRecentFilesMenu::CreateMRUItems(qm::TSettings& settings) {
  settings_ = &settings;
  const qsizetype separator = menu_.actions().indexOf(&separator_);
  for (int slot = 1; slot <= qm::kMRUCount; ++slot) {
    auto* item = new qm::TMenuItem(&menu_);
    item->setData(slot);
    QObject::connect(item, &QAction::triggered, &menu_, [this, item] { MRUOpenClick(item); });
    settings.MRUSlot(slot).MenuItem = item;
    // With the separator at index 5, slot 1 goes in before index 6 and slot 2 before index 7,
    // which keeps slot order. Past the end value() gives null, and insertAction then appends.
    menu_.insertAction(menu_.actions().value(separator + slot), item);
  }
}

void TRecentFilesMenu::UpdateMRUItems() {
  if (!settings_) return;
  for (int slot = 1; slot <= qm::kMRUCount; ++slot) {
    const qm::MRUEntry& entry = settings_->MRUSlot(slot);
    if (!entry.MenuItem) continue;
    if (entry.FileName.empty()) {
      entry.MenuItem->setVisible(false);
    } else {
      // The name alone, with no access key: "&" in a file name is shown as it is.
      const QString name = PathToQString(NameOnly(entry.FileName));
      entry.MenuItem->setText(QString(name).replace('&', QStringLiteral("&&")));
      entry.MenuItem->setVisible(true);
      separator_.setVisible(true);
    }
  }
}

void TRecentFilesMenu::FreeMRUItems() {
  if (!settings_) return;
  for (int slot = 1; slot <= qm::kMRUCount; ++slot) {
    qm::MRUEntry& entry = settings_->MRUSlot(slot);
    if (!entry.MenuItem) continue;
    menu_.removeAction(entry.MenuItem);
    delete entry.MenuItem;
    entry.MenuItem = nullptr;
  }
  settings_ = nullptr;
}

// A file already listed keeps its slot and its reading position. The settings must be bound.
void TRecentFilesMenu::AddToMRU(const std::string& file_name) {
  int found = 0;
  for (int slot = 1; slot <= qm::kMRUCount && found == 0; ++slot) {
    if (SameFile(settings_->MRUSlot(slot).FileName, file_name)) found = slot;
  }
  // Copying runs from the bottom up: with four slots, A B C D becomes X A B C and D drops out.
  // From the top down, A would overwrite every slot.
  if (found == 0) {
    // The entries move down; the menu items stay with their slots.
    for (int slot = qm::kMRUCount; slot > 1; --slot) {
      qm::MRUEntry& to = settings_->MRUSlot(slot);
      const qm::MRUEntry& from = settings_->MRUSlot(slot - 1);
      to.FileName = from.FileName;
      to.Position = from.Position;
    }
    settings_->MRUSlot(1).FileName = file_name;
    settings_->MRUSlot(1).Position = 0;
    found = 1;
  }
  current_slot_ = found;
  UpdateMRUItems();
}

void TRecentFilesMenu::MRUOpenClick(QAction* item) {
  // Copied now: the load closes the open document, which updates the list.
  const qm::MRUEntry entry = settings_->MRUSlot(item->data().toInt());
  // A file that is gone is the load's to report; the entry stays.
  open_(entry.FileName, entry.Position);
}

// Without a current entry, reading starts at 0.
int TRecentFilesMenu::CurrentPosition() const {
  return current_slot_ == 0 ? 0 : settings_->MRUSlot(current_slot_).Position;
}

// Without a current entry the position is dropped.
void TRecentFilesMenu::RememberPosition(int position) {
  if (current_slot_ != 0) settings_->MRUSlot(current_slot_).Position = position;
}
