/*
 * Each command returns early on a read-only area, otherwise hands SetSelText a text built by a qm
 * helper.
 */
#include "app/TextInsertCommands.h"

#include "app/TextArea.h"
#include "tools/TextInsertions.h"

void InsertBookHeader(TTextArea& text) {
  if (text.isReadOnly()) return;
  text.SetSelText(qm::BookHeaderText());
}

void InsertSplitter(TTextArea& text) {
  if (text.isReadOnly()) return;
  // SelText() is read before SetSelText replaces it.
  text.SetSelText(text.SelLength() == 0 ? qm::SplitterText()
                                        : qm::HeadingSplitterText(text.SelText()));
}
