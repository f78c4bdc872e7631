#pragma once
// A file's extended attributes (its POSIX ACL, which the kernel keeps as one, among them), carried
// over to the file that replaces it.

namespace quillon {

// Gives the file behind to the attributes of the one behind from, exactly: attributes it has of
// its own (an ACL inherited from its folder's default ACL, say) and the old file lacks are
// removed, so that the ACL and the attributes are the old file's and nothing more. False, with
// to perhaps half-changed, when the process may not read or set one of them; the caller then
// must not put to in from's place.
bool CopyExtendedAttributes(int from, int to);

}  // namespace quillon
