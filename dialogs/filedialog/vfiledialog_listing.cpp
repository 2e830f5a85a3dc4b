// The file dialog's directory listing: starting a listing, collecting and sorting the entries, filling both views,
// the type pictures fetched afterwards, the history and the copy progress window.
//
// Placeholders for now: the listing fills no view yet.

#include "vfiledialog_p.h"

int VUrlInfoSortedList::compareItems(Item, Item) { return 0; }

void VFileDialog::rereadDir() {}
void VFileDialog::resortDir() {}
bool VFileDialog::isRoot(const VUrl&) const { return false; }
void VFileDialog::urlStart(VNetworkOperation*) {}
void VFileDialog::urlFinished(VNetworkOperation*) {}
void VFileDialog::dataTransferProgress(int, int, VNetworkOperation*) {}
void VFileDialog::insertEntry(const VValueList<VUrlInfo>&, VNetworkOperation*) {}
void VFileDialog::removeEntry(VNetworkOperation*) {}
void VFileDialog::createdDirectory(const VUrlInfo&, VNetworkOperation*) {}
void VFileDialog::itemChanged(VNetworkOperation*) {}
void VFileDialog::goBack() {}
void VFileDialog::doMimeTypeLookup() {}
void VFileDialog::stopCopy() {}
void VFileDialog::removeProgressDia() {}
