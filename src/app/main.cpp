// The program's entry (the application object and the launcher frame live in
// the library `app`, which the tests link).
#include "app/Figr.h"

int main(int argc, char** argv) {
    return kv::OwlMain(argc, argv);
}
