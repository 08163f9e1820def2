#pragma once
// The four recent files in the File menu and the reading position each remembers. The
// entries live in the settings; this part owns their menu items.
#include <QAction>
#include <functional>
#include <string>

#include "settings/Settings.h"

class QMenu;

namespace qm {
// The menu item the settings' recent-file entries point at.
class TMenuItem : public QAction {
 public:
  using QAction::QAction;
};
}  // namespace qm

class TRecentFilesMenu {
 public:
  using TOpenFile = std::function<void(const std::string& file_name, int position)>;

  // The items go into `menu` right after `separator`, which shows while an entry does.
  TRecentFilesMenu(QMenu& menu, QAction& separator, TOpenFile open);
  ~TRecentFilesMenu();

  // Creates the items for the entries of `settings`, which must outlive them.
  void CreateMRUItems(qm::TSettings& settings);
  void UpdateMRUItems();
  void FreeMRUItems();
  // Enters the file at the top, unless it is listed already (by any of its names); it
  // becomes the current entry.
  void AddToMRU(const std::string& file_name);
  void MRUOpenClick(QAction* item);

  // The entry of the open document (0 when it has none) and its reading position.
  int CurrentMRUSlot() const { return current_slot_; }
  int CurrentPosition() const;
  void RememberPosition(int position);
  void ForgetCurrent() { current_slot_ = 0; }

 private:
  QMenu& menu_;
  QAction& separator_;
  TOpenFile open_;
  qm::TSettings* settings_ = nullptr;
  int current_slot_ = 0;
};
