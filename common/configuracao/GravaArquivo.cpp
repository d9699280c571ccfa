#include "common/configuracao/GravaArquivo.h"

#include <QSaveFile>

namespace dolvero {

bool gravaArquivoInteiro(const QString &caminho, const QByteArray &conteudo, QString *erro)
{
    QSaveFile arquivo(caminho);
    // The bytes are flushed here, not left to commit(): a write the disk cut
    // short (full, or over the size allowed) shows in flush(), and commit()
    // would rename the part written over the original all the same. A file
    // not committed is discarded when it goes.
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size() && arquivo.flush()
        && arquivo.error() == QFileDevice::NoError && arquivo.commit())
        return true;
    if (erro)
        *erro = arquivo.errorString();
    return false;
}

} // namespace dolvero
