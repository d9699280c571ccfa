/*
 * Lays a table's columns out in millimetres and adds their titles, row fields and totals to report
 * bands. The constructor checks the widths and works out the left edges once; titulos(), linha()
 * and totais() then take their positions from those edges, which keeps the three aligned even in
 * different bands. Each of them ends by making its band tall enough for what it added.
 */
#include "common/relatorio/TabelaRelatorio.h"

#include "common/consulta/FormatoCampo.h"
#include "common/relatorio/FaixaRelatorio.h"
#include "common/relatorio/Relatorio.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace dolvero {

namespace {

// Below this, two widths in millimetres are the same.
constexpr double Tolerancia = 1e-6;

std::string mm(double valor)
{
    return QString::number(valor, 'f', 1).toStdString();
}

} // namespace

// The lambda keeps its own copy of the field name, so calculo goes on working when the column is
// copied or the caller's text is gone.
ColunaRelatorio::ColunaRelatorio(QStringView titulo, QStringView campo, double larguraMm, QStringView formato,
                                 Quebra quebra)
    : titulo(titulo.toString())
    , campo(campo.toString())
    , calculo([nome = campo.toString()](const fb::Row &linha) { return linha[nome]; })
    , largura(larguraMm)
    , formato(formato.toString())
    , estica(quebra == Estica)
{
}

// Leaves campo empty, which is how linha() knows to place a computed value instead of a field.
ColunaRelatorio::ColunaRelatorio(QStringView titulo, ObjetoRelatorio::Calculo calculo, double larguraMm,
                                 QStringView formato, Quebra quebra)
    : titulo(titulo.toString())
    , calculo(std::move(calculo))
    , largura(larguraMm)
    , formato(formato.toString())
    , estica(quebra == Estica)
{
}

bool ColunaRelatorio::numero() const
{
    // A single "0" anywhere is enough: "R$ 0.00" makes a number column, an empty format does not.
    static const QRegularExpression digitos(QStringLiteral("0(\\.0+)?"));
    return digitos.match(formato).hasMatch();
}

fb::Value ColunaRelatorio::valor(const fb::Row &linha) const
{
    return calculo(linha);
}

QString ColunaRelatorio::texto(const fb::Row &linha) const
{
    return formataCampo(valor(linha), formato);
}

TabelaRelatorio::TabelaRelatorio(const Relatorio &relatorio, std::vector<ColunaRelatorio> colunas)
    : TabelaRelatorio(relatorio.larguraUtil(), std::move(colunas))
{
}

TabelaRelatorio::TabelaRelatorio(double larguraDisponivelMm, std::vector<ColunaRelatorio> colunas)
    : colunas_(std::move(colunas))
    , larguraDisponivel_(larguraDisponivelMm)
{
    if (colunas_.empty())
        throw std::logic_error("a report table needs at least one column");
    // Holds one entry more than there are columns: widths 32, 96 and 30 give 0, 32, 128 and 158,
    // and the last is the table's width.
    x_.push_back(0);
    for (const ColunaRelatorio &coluna : colunas_) {
        // The text gets the width less EspacoMm, so a column of 3 mm would have no room for any.
        if (coluna.largura <= EspacoMm)
            throw std::logic_error("the column \"" + coluna.titulo.toStdString() + "\" of a report table is "
                                   + mm(coluna.largura) + " mm wide: it needs more than " + mm(EspacoMm) + " mm");
        x_.push_back(x_.back() + coluna.largura);
    }
    // The tolerance keeps floating-point error in the sum from refusing columns that fill the
    // width exactly.
    if (largura() > larguraDisponivel_ + Tolerancia)
        throw std::logic_error("the columns of a report table are " + mm(largura()) + " mm wide, and the page has "
                               + mm(larguraDisponivel_) + " mm between its margins");
}

std::size_t TabelaRelatorio::indice(const QString &campo) const
{
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        // Case does not matter, and the first of two columns on the same field is the one found.
        if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw std::logic_error("no column of the report table shows the field " + campo.toStdString());
}

void TabelaRelatorio::titulos(FaixaRelatorio &faixa, double y) const
{
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        const ColunaRelatorio &c = colunas_[i];
        ObjetoRelatorio &titulo = faixa.texto({x_[i], y, c.largura - EspacoMm, AlturaLinhaMm}, c.titulo).negrito();
        if (c.numero())
            titulo.direita();
    }
    // With y at 0 the titles take 0 to 4.5, the rule lies at 4.8 and the band is made at least 6
    // mm high.
    const double regua = y + AlturaLinhaMm + 0.3;
    faixa.linha({0, regua, largura(), regua});
    faixa.garanteAltura(y + AlturaLinhaMm + 1.5);
}

void TabelaRelatorio::titulos(FaixaRelatorio &faixa) const
{
    titulos(faixa, faixa.altura());
}

void TabelaRelatorio::linha(FaixaRelatorio &faixa, double y) const
{
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        const ColunaRelatorio &c = colunas_[i];
        const QRectF area(x_[i], y, c.largura - EspacoMm, AlturaLinhaMm);
        ObjetoRelatorio &objeto =
            c.campo.isEmpty() ? faixa.valor(area, c.calculo, c.formato) : faixa.campo(area, c.campo, c.formato);
        if (c.numero())
            objeto.direita().numero();
        if (c.estica)
            objeto.estica();
    }
    faixa.garanteAltura(y + AlturaLinhaMm);
}

void TabelaRelatorio::totais(FaixaRelatorio &faixa, const QString &legenda, const QStringList &campos,
                             const QString &legendaConta) const
{
    double y = faixa.altura();
    if (!campos.isEmpty()) {
        std::vector<std::size_t> somadas;
        // Looked up before anything is drawn, so an unknown field throws with the band still
        // untouched.
        for (const QString &campo : campos)
            somadas.push_back(indice(campo));
        // The fields may come in any order; the lowest index is the leftmost column, where the
        // rule starts and the caption ends.
        const std::size_t primeira = *std::min_element(somadas.begin(), somadas.end());
        faixa.linha({x_[primeira], y + 0.3, largura(), y + 0.3});
        y += 0.8;
        // When the first column is itself summed, nothing is left before it and the caption is
        // dropped.
        if (x_[primeira] > EspacoMm && !legenda.isEmpty())
            faixa.texto({0, y, x_[primeira] - EspacoMm, AlturaLinhaMm}, legenda).direita().negrito();
        for (std::size_t i : somadas) {
            const ColunaRelatorio &c = colunas_[i];
            // Sums through calculo, which both kinds of column have, so computed columns need no
            // case of their own here.
            faixa.soma({x_[i], y, c.largura - EspacoMm, AlturaLinhaMm}, c.calculo, c.formato)
                .direita()
                .negrito()
                .numero();
        }
        y += AlturaLinhaMm;
    }
    if (!legendaConta.isEmpty()) {
        faixa.conta({0, y, largura(), AlturaLinhaMm}, legendaConta + QStringLiteral(" %1")).negrito();
        y += AlturaLinhaMm;
    }
    // From an empty band of height 0, the sums take 0.8 to 5.3, the count line goes down to 9.8
    // and the band ends up at least 11 mm high.
    faixa.garanteAltura(y + 1.2);
}

} // namespace dolvero
