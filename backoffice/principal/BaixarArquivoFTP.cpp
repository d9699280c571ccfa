/*
 * Hands one file's download to baixarArquivoFTP with the account read afresh for the call, and
 * turns the outcome into true or false. Progress reports go on to FTPWork, and a std::exception
 * from the download is logged instead of reaching the caller.
 */
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/TProgresso.h"
#include "backoffice/servicos/ServidoresAtualizacao.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/LogPrograma.h"
#include "common/rede/BaixarArquivoFTP.h"

#include <QFileInfo>

#include <optional>

namespace dolvero::retaguarda {

// The download itself stands in common/rede; the progress window is the
// back office's, shown once the server gave the file's size.
bool TDatacliente::BaixarArquivoFTP(const QString &arquivo, [[maybe_unused]] bool desconecta, bool subpasta)
{
    const ContaFtp conta = ServidoresAtualizacao::le(pastaPrograma()).arquivos;
    // Declared outside the try so that the catch can close the window; it stays empty until the
    // first progress report, so an early failure shows none.
    std::optional<ProgressoAberto> progresso;
    try {
        baixarArquivoFTP(conta, arquivo, subpasta, pastaPrograma(), [&](qint64 recebidos, qint64 total) {
            if (!progresso)
                progresso.emplace(nullptr, QStringLiteral("Aguarde... Baixando o arquivo!!!"));
            FTPWork(recebidos, total);
        });
        return true;
    } catch (const std::exception &erro) {
        progresso.reset();
        LogPrograma::registra(QStringLiteral("Falha ao baixar o arquivo %1: %2")
                                  .arg(QFileInfo(arquivo).fileName(), exceptionText(erro)));
        return false;
    }
}

} // namespace dolvero::retaguarda
