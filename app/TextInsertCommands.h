#pragma once
// The Insert menu's commands on the text area. Both leave a read-only text alone, so their
// shortcut does nothing in read mode.
class TTextArea;

// mnuBookHeaderClick: the title-page template in place of the selection.
void InsertBookHeader(TTextArea& text);
// mnuSplitterClick (F8): two separator lines at the caret, or the selection framed as a heading.
void InsertSplitter(TTextArea& text);
