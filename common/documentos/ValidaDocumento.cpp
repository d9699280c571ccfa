#include "common/documentos/ValidaDocumento.h"

#include "common/documentos/DigitoVerificador.h"
#include "common/documentos/InscricaoEstadual.h"

namespace dolvero::documentos {

namespace {

// The typed number without ".", "/", "-" and without blanks at its ends.
QString semPontuacao(QStringView texto)
{
    QString limpo;
    for (QChar c : texto.trimmed()) {
        if (c != u'.' && c != u'/' && c != u'-')
            limpo += c;
    }
    return limpo;
}

// The digits of a CPF at their length, zeros on the left; empty when the
// text holds anything but digits or more digits than the length.
QString digitosNoTamanho(QStringView texto, qsizetype tamanho)
{
    const QString limpo = semPontuacao(texto);
    if (!somenteDigitos(limpo) || limpo.size() > tamanho)
        return {};
    return QString(tamanho - limpo.size(), u'0') + limpo;
}

// The characters of a CNPJ at its length, zeros on the left: twelve digits
// or capital letters and two check digits. Empty when the text holds anything
// else or more characters than that.
QString cnpjNoTamanho(QStringView texto)
{
    const QString limpo = semPontuacao(texto);
    if (!somenteDigitosELetras(limpo) || limpo.size() > 14)
        return {};
    const QString cnpj = QString(14 - limpo.size(), u'0') + limpo;
    return somenteDigitos(QStringView(cnpj).last(2)) ? cnpj : QString();
}

Validacao erro(const QString &mensagem)
{
    return Validacao{mensagem};
}

} // namespace

Validacao validaCPF(QStringView cpf)
{
    const QString d = digitosNoTamanho(cpf, 11);
    if (d.isEmpty() || digitosIguais(d)
        || digitoModulo11(somaPonderada(d, {10, 9, 8, 7, 6, 5, 4, 3, 2})) != digito(d, 9)
        || digitoModulo11(somaPonderada(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) != digito(d, 10))
        return erro(QStringLiteral("CPF inválido!!!"));
    return {};
}

Validacao validaCNPJ(QStringView cnpj)
{
    const QString d = cnpjNoTamanho(cnpj);
    if (d.isEmpty() || digitosIguais(d)
        || digitoModulo11(somaPonderada(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) != digito(d, 12)
        || digitoModulo11(somaPonderada(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) != digito(d, 13))
        return erro(QStringLiteral("CNPJ inválido!!!"));
    return {};
}

Validacao validaUF(QStringView uf)
{
    if (!ufConhecida(uf))
        return erro(QStringLiteral("Estado inválido!!!"));
    return {};
}

Validacao validaInscricaoEstadual(QStringView inscricao, QStringView uf)
{
    Validacao estado = validaUF(uf);
    if (!estado.valido())
        return estado;
    if (inscricao.trimmed().compare(u"ISENTO", Qt::CaseInsensitive) == 0)
        return {};
    if (!inscricaoEstadualValida(semPontuacao(inscricao).toUpper(), uf))
        return erro(QStringLiteral("Inscrição estadual inválida para o estado %1!!!").arg(uf.toString()));
    return {};
}

QString formataInscricaoEstadual(QStringView inscricao, QStringView uf)
{
    if (!validaInscricaoEstadual(inscricao, uf).valido()
        || inscricao.trimmed().compare(u"ISENTO", Qt::CaseInsensitive) == 0)
        return inscricao.toString();
    return inscricaoEstadualFormatada(semPontuacao(inscricao).toUpper(), uf);
}

} // namespace dolvero::documentos
