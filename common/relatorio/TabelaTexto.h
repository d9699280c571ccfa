#pragma once

#include "common/relatorio/TabelaRelatorio.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace dolvero {

// The columns of a report's table in characters, for the text pages of
// dot-matrix printers: each column takes the share of the line that it takes
// of the laser page's width, its text followed by one blank. A text is cut
// to its column (a stretching one goes on over the next lines); a number
// never loses a digit: when it is wider than its column the line grows.
// Titles and captions are printed in capitals.
class TabelaTexto
{
public:
    // A line of `largura` characters; a column left with less than two of
    // them is refused (std::logic_error).
    TabelaTexto(const TabelaRelatorio &tabela, int largura);

    int largura() const { return largura_; }
    const std::vector<ColunaRelatorio> &colunas() const { return colunas_; }
    // Where a column starts, and the characters of its text.
    int inicio(std::size_t coluna) const { return inicio_[coluna]; }
    int caracteres(std::size_t coluna) const { return inicio_[coluna + 1] - inicio_[coluna] - 1; }

    // A line of hyphens across the page.
    QString regua() const;
    // The titles of the columns.
    QString titulos() const;
    // The lines of a row: one, or more when a stretching text wraps.
    QStringList linhas(const fb::Row &linha) const;
    // Totals: a rule over the summed columns, the caption right-aligned
    // before the first of them and each sum (a column's index and its text)
    // under its column; then, with legendaConta, a line of it and the count.
    QStringList totais(const QString &legenda, const std::vector<std::pair<std::size_t, QString>> &somas,
                       const QString &legendaConta, qint64 contagem) const;

private:
    std::vector<ColunaRelatorio> colunas_;
    int largura_;
    std::vector<int> inicio_; // the first character of each column, then the end of the last
};

} // namespace dolvero
