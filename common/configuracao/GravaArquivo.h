#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QSaveFile;

namespace dolvero {

// Replaces the file with the bytes all at once: they go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the old one.
// The program stopped at any moment, or a write that fails, leaves the old
// file whole (or no file, when there was none), never a part of the new one.
// The folder must exist. False, with the reason as the system words it in
// *erro when given, when the file could not be written.
bool gravaArquivoInteiro(const QString &caminho, const QByteArray &conteudo, QString *erro = nullptr);

// The same, for a file written piece by piece: the pieces go to a temporary
// file beside the file (memory holds one buffer of it, however long the file
// grows), which confirma() flushes and renames over the old one. Until then
// the old file stays whole (or there is none); an object that goes without
// confirma(), or whose write failed, takes its temporary file with it.
//
//     GravacaoArquivo arquivo(caminho);
//     if (!arquivo.abre())
//         ... arquivo.erro()
//     for (...)
//         if (!arquivo.escreve(linha)) ... arquivo.erro()
//     if (!arquivo.confirma()) ... arquivo.erro()
class GravacaoArquivo
{
public:
    explicit GravacaoArquivo(const QString &caminho);
    ~GravacaoArquivo();
    GravacaoArquivo(const GravacaoArquivo &) = delete;
    GravacaoArquivo &operator=(const GravacaoArquivo &) = delete;

    const QString &caminho() const { return caminho_; }
    // Creates the temporary file; false when it cannot be.
    bool abre();
    // Appends the bytes; false when they could not be written (then every
    // later write and confirma() fail too).
    bool escreve(QByteArrayView bytes);
    // Flushes the temporary file and renames it over the file; false when
    // the file could not be written (the old one stays).
    bool confirma();
    // Why the last step failed, as the system words it.
    QString erro() const;

private:
    QString caminho_;
    std::unique_ptr<QSaveFile> arquivo_;
    bool falhou_ = false;
};

} // namespace dolvero
