// Another program on the shop's database, for the attachment count: a
// process of its own that connects as the programs do (the embedded engine in
// SuperClassic mode, or a server), says "conectado" and stays connected until
// its standard input closes.
//
//     conexao_outro_processo <server or ""> <path> <user> <password>

#include "common/fb/Attachment.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s <servidor> <banco> <usuario> <senha>\n", argv[0]);
        return 2;
    }
    dolvero::fb::ConnectParams params;
    params.server = QString::fromLocal8Bit(argv[1]);
    params.path = QString::fromLocal8Bit(argv[2]);
    params.user = QString::fromLocal8Bit(argv[3]);
    params.password = QString::fromLocal8Bit(argv[4]);
    try {
        dolvero::fb::Attachment conexao = dolvero::fb::Attachment::connect(params);
        std::printf("conectado\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        conexao.disconnect();
    } catch (const std::exception &erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
    return 0;
}
