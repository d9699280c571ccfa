#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

namespace dolvero::retaguarda {

// A bank file that cannot be written as a whole (a header field that has no
// place in its positions, a file that cannot be saved): nothing was written.
class ErroRemessa : public std::runtime_error
{
public:
    explicit ErroRemessa(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// A return file refused: the line (from 1; the last line for a file that ends
// too early) and the field, named in the message. Nothing of the file is
// taken when it is raised.
class ErroArquivoRetorno : public std::runtime_error
{
public:
    ErroArquivoRetorno(int linha, QString campo, const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), linha_(linha), campo_(std::move(campo))
    {
    }
    int linha() const { return linha_; }
    const QString &campo() const { return campo_; }
    QString mensagem() const { return QString::fromUtf8(what()); }

private:
    int linha_;
    QString campo_;
};

} // namespace dolvero::retaguarda
