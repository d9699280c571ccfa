#include "common/configuracao/GravaArquivo.h"

#include <QSaveFile>

namespace dolvero {

bool gravaArquivoInteiro(const QString &caminho, const QByteArray &conteudo, QString *erro)
{
    GravacaoArquivo arquivo(caminho);
    if (arquivo.abre() && arquivo.escreve(conteudo) && arquivo.confirma())
        return true;
    if (erro)
        *erro = arquivo.erro();
    return false;
}

GravacaoArquivo::GravacaoArquivo(const QString &caminho)
    : caminho_(caminho)
    , arquivo_(std::make_unique<QSaveFile>(caminho))
{
}

// A QSaveFile that goes without commit() removes its temporary file.
GravacaoArquivo::~GravacaoArquivo() = default;

bool GravacaoArquivo::abre()
{
    falhou_ = !arquivo_->open(QIODevice::WriteOnly);
    return !falhou_;
}

bool GravacaoArquivo::escreve(QByteArrayView bytes)
{
    if (falhou_ || !arquivo_->isOpen())
        return false;
    if (arquivo_->write(bytes.data(), bytes.size()) != bytes.size())
        falhou_ = true;
    return !falhou_;
}

bool GravacaoArquivo::confirma()
{
    // The bytes are flushed here, not left to commit(): a write the disk cut
    // short (full, or over the size allowed) shows in flush(), and commit()
    // would rename the part written over the original all the same.
    if (falhou_ || !arquivo_->isOpen() || !arquivo_->flush() || arquivo_->error() != QFileDevice::NoError
        || !arquivo_->commit()) {
        falhou_ = true;
        return false;
    }
    return true;
}

QString GravacaoArquivo::erro() const
{
    return arquivo_->errorString();
}

} // namespace dolvero
