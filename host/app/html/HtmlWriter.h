#pragma once
// The board of the host's document as one self-contained HTML page: the
// viewer's own script and style inline (allowed by their digests, every
// other resource forbidden by the page's security policy) and the board as
// JSON in a data block: its layers in the picture's colours and stacking
// order with what each draws (HtmlItems.h), its components, nets and the
// bill of materials' groups.
#include <ostream>
#include <string>

namespace pcb9host {

// Writes the page of the document's board to `out` as it is made. `file` is
// the board file as given: the page keys what it keeps in the browser by
// its name and the digest of its bytes.
void WriteBoardHtml(std::ostream& out, const std::string& file);

// Writes the page to `out`; false with `error` set when it cannot.
bool WriteBoardHtml(std::ostream& out, const std::string& file, std::string& error);

}  // namespace pcb9host
