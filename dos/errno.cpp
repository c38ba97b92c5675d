// errno for the product objects, compiled against the host's headers, where
// it is a call. DOS's own calls report their failures by the carry flag, so
// nothing here sets it: the program reads it only to tell a reason, which
// DOS never shows.
extern "C" int* __errno_location()
{
    static int error;
    return &error;
}
