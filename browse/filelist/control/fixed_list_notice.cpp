/*
 * Supplies the title and the rich text of the notice, with one wording shared by both list modes.
 */
#include "browse/filelist/control/fixed_list_notice.h"

QString fixedFileListNoticeTitle() { return QStringLiteral("Subfolder/fixed file list mode information"); }

// BrowseFixedList puts "filelist" in place of %1; any other mode, not just subfolder browsing,
// gives "subfolder". The restrictions listed are the same for both, so a change to them shows up
// in both notices.
QString fixedFileListNoticeText(browsingMode_t mode) {
  return QStringLiteral(
             "You're switching to %1 browsing mode.<p>While in this mode, displayed file list does not change (to "
             "not rescan deep folder structure on each change), so these restrictions are in effect:<ul><li>Folder "
             "changes are not reflected in Kelmora file list, new file arrivals will not appear in KMO window."
             "<li>Folder tree editing (subfolder creation, rename, or remove) is disabled.<li>File move is disabled "
             "(including <i>Move to rejected</i>).<li>File copy is restricted to folders outside of viewed folder "
             "tree.</ul>")
      .arg(mode == BrowseFixedList ? QStringLiteral("filelist") : QStringLiteral("subfolder"));
}
