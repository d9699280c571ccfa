#include "common/relatorio/TabelaTexto.h"

#include "common/texto/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dolvero {

namespace {

// A text right-aligned in a width: cut when it is text, whole when it is a
// number.
QString aDireita(const QString &texto, int largura, bool numero)
{
    const QString limpo = text::trimBlanks(texto);
    if (limpo.size() > largura)
        return numero ? limpo : limpo.left(largura);
    return limpo.rightJustified(largura);
}

// Writes a piece into a line at a column, the line growing when it needs to.
void escreve(QString &linha, int coluna, const QString &pedaco)
{
    if (linha.size() < coluna + pedaco.size())
        linha = linha.leftJustified(coluna + int(pedaco.size()));
    linha.replace(coluna, pedaco.size(), pedaco);
}

} // namespace

TabelaTexto::TabelaTexto(const TabelaRelatorio &tabela, int largura)
    : colunas_(tabela.colunas())
    , largura_(largura)
{
    const double escala = double(largura) / tabela.larguraDisponivel();
    for (std::size_t i = 0; i <= colunas_.size(); ++i)
        inicio_.push_back(int(std::lround(tabela.x(i) * escala)));
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        if (caracteres(i) < 1)
            throw std::logic_error("the column \"" + colunas_[i].titulo.toStdString()
                                   + "\" is too narrow for a line of " + std::to_string(largura) + " characters");
    }
}

QString TabelaTexto::regua() const
{
    return QString(largura_, QLatin1Char('-'));
}

QString TabelaTexto::titulos() const
{
    QString linha;
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        const ColunaRelatorio &c = colunas_[i];
        const QString titulo = c.titulo.toUpper();
        escreve(linha, inicio_[i], c.numero() ? aDireita(titulo, caracteres(i), false)
                                              : text::ajustaespaco(titulo, caracteres(i)));
    }
    return text::semBrancosAoFim(linha);
}

QStringList TabelaTexto::linhas(const fb::Row &linha) const
{
    std::vector<QStringList> pedacos;
    qsizetype quantas = 1;
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        const ColunaRelatorio &c = colunas_[i];
        const QString texto = c.texto(linha);
        if (c.numero())
            pedacos.push_back({text::trimBlanks(texto)});
        else if (c.estica)
            pedacos.push_back(text::quebraTexto(texto, caracteres(i)));
        else
            pedacos.push_back({text::ajustaespaco(texto, caracteres(i))});
        quantas = std::max(quantas, pedacos.back().size());
    }
    QStringList resultado;
    for (qsizetype n = 0; n < quantas; ++n) {
        QString texto;
        for (std::size_t i = 0; i < colunas_.size(); ++i) {
            const QString pedaco = pedacos[i].value(n);
            // One blank at least after what the line holds.
            const int livre = int(text::semBrancosAoFim(texto).size()) + (texto.trimmed().isEmpty() ? 0 : 1);
            if (colunas_[i].numero()) {
                // Right-aligned at the column's end; a wider number takes the
                // blanks on its left, then pushes the line on.
                const int fim = std::max(inicio_[i] + caracteres(i), livre + int(pedaco.size()));
                escreve(texto, fim - int(pedaco.size()), pedaco);
            } else {
                escreve(texto, std::max(inicio_[i], livre), pedaco);
            }
        }
        resultado << text::semBrancosAoFim(texto);
    }
    return resultado;
}

QStringList TabelaTexto::totais(const QString &legenda, const std::vector<std::pair<std::size_t, QString>> &somas,
                                const QString &legendaConta, qint64 contagem) const
{
    QStringList resultado;
    if (!somas.empty()) {
        std::vector<std::pair<std::size_t, QString>> ordem(somas);
        std::sort(ordem.begin(), ordem.end());
        QString regua;
        QString linha;
        int primeira = largura_;
        int ocupada = -1; // the last character written
        for (const auto &[i, texto] : ordem) {
            const QString valor = text::trimBlanks(texto);
            // Right-aligned at the column's end; a wider sum takes room on its
            // left, or pushes the line on when the room is taken.
            const int fim = std::max(inicio_[i] + caracteres(i), ocupada + 2 + int(valor.size()));
            const int comeco = fim - int(valor.size());
            escreve(linha, comeco, valor);
            escreve(regua, std::min(inicio_[i], comeco), QString(fim - std::min(inicio_[i], comeco), QLatin1Char('-')));
            primeira = std::min(primeira, std::min(inicio_[i], comeco));
            ocupada = fim - 1;
        }
        const int espaco = primeira - 1;
        if (espaco > 0 && !legenda.isEmpty())
            escreve(linha, 0, aDireita(legenda.toUpper(), espaco, false));
        resultado << text::semBrancosAoFim(regua) << text::semBrancosAoFim(linha);
    }
    if (!legendaConta.isEmpty())
        resultado << legendaConta.toUpper() + QLatin1Char(' ') + QString::number(contagem);
    return resultado;
}

} // namespace dolvero
