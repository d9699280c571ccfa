#pragma once

#include "common/rede/TransferenciaFtp.h"
#include "common/fb/Attachment.h"

#include <QString>

namespace dolvero::retaguarda {

// Where the program and database updates come from and go to, read from
// dolvero.ini in the program's folder:
//
//   [KELMOSYSTEM]            the maker's servers
//   ServidorVersoes=         the Firebird server of the version database (host)
//   PortaVersoes=3050        its port
//   BancoVersoes=            the version database's path on that server
//   UsuarioVersoes=USUARIO   its account
//   SenhaVersoes=quirza
//   ServidorArquivos=        the FTP server of the program files and packages
//   PortaArquivos=21
//   UsuarioArquivos=kelmosystem
//   SenhaArquivos=quirza
//
//   [Dolvero]                the shop's FTP server (contaFtpLoja)
//   ServidorFTP=, PortaFTP=, UsuarioFTP=, SenhaFTP=
struct ServidoresAtualizacao
{
    static const QString Secao; // "KELMOSYSTEM"

    fb::ConnectParams versoes; // no server when ServidorVersoes is missing
    ContaFtp arquivos;         // passive
    ContaFtp loja;

    static ServidoresAtualizacao le(const QString &pastaPrograma);
};

} // namespace dolvero::retaguarda
