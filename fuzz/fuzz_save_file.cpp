#define TIDEPATH_FUZZ_WHOLE_FILE 1
#include "fuzz_userdata_xml.cpp"
