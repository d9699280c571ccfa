// Writes the grand total's line of ECF.CRY, as the sale screen does:
//   escritor_grande_total <folder> <total>
// Exit status 0 when written; 1 with the reason on stderr otherwise.

#include "pos/fiscal/ArquivoECF.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: escritor_grande_total <folder> <total>\n", stderr);
        return 1;
    }
    const auto total = dolvero::Money::parse(QString::fromLocal8Bit(argv[2]));
    if (!total) {
        std::fputs("invalid total\n", stderr);
        return 1;
    }
    try {
        dolvero::pos::GravaGrandeTotalECF(QString::fromLocal8Bit(argv[1]), *total);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
