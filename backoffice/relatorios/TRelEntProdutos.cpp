/*
 * Builds the invoice listing, with items grouped under their invoice, found either by period or by
 * invoice number. The two radio buttons pick the mode, and habilitaOpcoes() keeps the other
 * controls in step with it. listagem() checks the input of the active mode first and refuses the
 * run with a notice and an exception if it is unusable. Otherwise it gives the query Q its
 * conditions and parameters, opens it and returns the layout with the rows.
 */
#include "backoffice/relatorios/TRelEntProdutos.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TRelEntProdutos::MensagemSemNatureza =
    QStringLiteral("Marque pelo menos uma opção de notas de entrada ou saída!!!");
const QString TRelEntProdutos::MensagemNumeroInvalido = QStringLiteral("Numero de Nota Fiscal Inválido!!!");

TRelEntProdutos::TRelEntProdutos(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q(dm.cria(consultas::QNotasFiscais, *this))
{
    setObjectName(QStringLiteral("TRelEntProdutos"));
    setWindowTitle(QStringLiteral("Relatórios de Notas Fiscais"));
    auto *filtro = new QGroupBox(QStringLiteral("Notas Fiscais"), this);
    auto *coluna = new QVBoxLayout(filtro);
    RBData = opcaoListagem(filtro, "RBData", QStringLiteral("Data de Entrada/Saída de"));
    // Checked before the signals are connected, so this change does not reach habilitaOpcoes();
    // the constructor calls it once at the end instead.
    RBData->setChecked(true);
    MaskEdit1 = dataListagem(filtro, "MaskEdit1", Clock::today());
    MaskEdit2 = dataListagem(filtro, "MaskEdit2", Clock::today());
    CBEntrada = caixaListagem(filtro, "CBEntrada", QStringLiteral("N. Fiscais de Entrada"));
    CBSaida = caixaListagem(filtro, "CBSaida", QStringLiteral("N. Fiscais de Saída"));
    RBNumero = opcaoListagem(filtro, "RBNumero", QStringLiteral("Nota Fiscal Número"));
    Edit1 = new QLineEdit(filtro);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    linhaListagem(coluna, {RBData, MaskEdit1, new QLabel(QStringLiteral("até"), filtro), MaskEdit2});
    linhaListagem(coluna, {CBEntrada, CBSaida});
    linhaListagem(coluna, {RBNumero, Edit1});
    Opcoes->addWidget(filtro);
    // Switching modes toggles both buttons, one off and one on, so habilitaOpcoes() runs twice.
    // That does no harm, as it only derives the controls from the current state.
    for (QRadioButton *opcao : {RBData, RBNumero})
        connect(opcao, &QRadioButton::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    habilitaOpcoes();
}

void TRelEntProdutos::habilitaOpcoes()
{
    // The entry and exit boxes are hidden in number mode, while the dates are merely disabled.
    // Hiding does not uncheck them, so the earlier choice is back when the user returns to the
    // period.
    CBEntrada->setVisible(RBData->isChecked());
    CBSaida->setVisible(RBData->isChecked());
    MaskEdit1->setEnabled(RBData->isChecked());
    MaskEdit2->setEnabled(RBData->isChecked());
    Edit1->setEnabled(RBNumero->isChecked());
}

Listagem TRelEntProdutos::listagem()
{
    QString subtitulo;
    if (RBData->isChecked()) {
        // With neither kind marked there is nothing to list. The notice tells the user, and the
        // exception leaves listagem() before Q is touched, since no Listagem can be returned.
        if (!CBEntrada->isChecked() && !CBSaida->isChecked()) {
            showNotice(MensagemSemNatureza);
            throw OperacaoRecusada(MensagemSemNatureza.toStdString());
        }
        // Both dates are read before Q is closed, so a failure while reading them leaves the query
        // as the last run left it.
        const QDate de = dataDoCampo(MaskEdit1);
        const QDate ate = dataDoCampo(MaskEdit2);
        QStringList where = linhas::WhereNotasPeriodo;
        // A condition on the kind is needed only when exactly one box is checked. Entry alone adds
        // NotasDeEntrada and exit alone NotasDeSaida; with both checked the period conditions
        // suffice, and neither checked was refused above.
        if (CBEntrada->isChecked() != CBSaida->isChecked())
            where << (CBEntrada->isChecked() ? linhas::NotasDeEntrada : linhas::NotasDeSaida);
        Q.fecha();
        Q.setWhere(where);
        Q.parametro(QStringLiteral("DATAINICIAL"), de);
        Q.parametro(QStringLiteral("DATAFINAL"), ate);
        subtitulo = QStringLiteral("Período de ") + MaskEdit1->text() + QStringLiteral(" até ") + MaskEdit2->text();
    } else {
        bool inteiro = false;
        // toInt clears the flag for empty text, for letters as in "12a" and for numbers beyond the
        // range of int, such as 2147483648 where int has 32 bits. Spaces around the number are
        // trimmed first, so " 45 " is read as 45.
        const int numero = Edit1->text().trimmed().toInt(&inteiro);
        if (!inteiro) {
            showNotice(MensagemNumeroInvalido);
            // Puts the cursor back in the number field so that the user can correct it at once;
            // this has to come before the throw.
            Edit1->setFocus(Qt::OtherFocusReason);
            throw OperacaoRecusada(MensagemNumeroInvalido.toStdString());
        }
        Q.fecha();
        Q.setWhere(linhas::WhereNotaNumero);
        Q.parametro(QStringLiteral("NUMERO"), std::int64_t(numero));
        // The subtitle shows the number as parsed and searched for, not as typed: "0045" appears
        // as 45.
        subtitulo = QStringLiteral("Nota Fiscal Número ") + QString::number(numero);
    }
    // Either branch has closed Q and replaced both its conditions and its parameters by now, so
    // nothing of the other mode remains in the conditions.
    Q.abre();
    // Makes one labelled amount for the invoice totals from a caption and a field name, so that
    // all of them share the two-decimal format.
    const auto valor = [](const char16_t *legenda, const char16_t *campo) {
        return ValorListagem{QString::fromUtf16(legenda), QString::fromUtf16(campo), QStringLiteral("0.00")};
    };
    // Rows are items, and SEQUENCIAL rather than the invoice number tells the invoices apart,
    // because a search by number may return several invoices bearing the same one. The
    // identification and amounts of the group are fields of those same rows. No order is set in
    // this form, so the sequence of the rows is the one the query itself brings.
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("Relatório de Notas Fiscais"),
            .subtitulos = {subtitulo},
            .colunas = {{u"Código", u"CODIGOPRODUTO", 28},
                        {u"Produto", u"PRODUTO", 62, {}, ColunaRelatorio::Estica},
                        {u"Qtde", u"QUANTIDADE", 16, u"0.000"},
                        {u"Fração", u"FRACIONAMENTO", 12},
                        {u"Pr.Unit.", u"PRECOCUSTO", 18, u"0.00"},
                        {u"Subtotal", u"SUBTOTAL", 18, u"0.00"},
                        {u"Desconto", u"DESCONTO", 17, u"0.00"},
                        {u"Total", u"TOTAL", 18, u"0.00"}},
            .grupos = {{.campo = QStringLiteral("SEQUENCIAL"),
                        .legenda = QStringLiteral("Lançamento:"),
                        .identificacao = {{QStringLiteral("Nota:"), QStringLiteral("NUMERONOTAFISCAL")},
                                          {QStringLiteral("Modelo:"), QStringLiteral("MODELONOTAFISCAL")},
                                          {QStringLiteral("Série:"), QStringLiteral("SERIENOTAFISCAL")},
                                          {QStringLiteral("Data:"), QStringLiteral("DATA"), QStringLiteral("DD/MM/YYYY")},
                                          {QStringLiteral("Emissão:"), QStringLiteral("DATAEMISSAO"),
                                           QStringLiteral("DD/MM/YYYY")},
                                          {QStringLiteral("Natureza:"), QStringLiteral("NATUREZANOTA")},
                                          {QStringLiteral("Nome:"), QStringLiteral("NOME")},
                                          {QStringLiteral("CNPJ/CPF:"), QStringLiteral("CPFCNPJ")},
                                          {QStringLiteral("Insc. Est.:"), QStringLiteral("INSCRICAOESTADUAL")},
                                          {QStringLiteral("UF:"), QStringLiteral("ESTADO")},
                                          {QStringLiteral("Cancelada:"), QStringLiteral("CANCELADO")}},
                        .totais = {.legendaConta = QStringLiteral("Itens da nota:")},
                        .valores = {valor(u"Base ICMS:", u"BASECALCULOICMSNOTA"),
                                    valor(u"Valor ICMS:", u"VALORICMSNOTA"),
                                    valor(u"Base ICMS ST:", u"BASECALCULOICMSSTNOTA"),
                                    valor(u"Valor ICMS ST:", u"VALORICMSSTNOTA"),
                                    valor(u"Seguro:", u"SEGUROSNOTA"),
                                    valor(u"Frete:", u"FRETENOTA"),
                                    valor(u"Outras despesas:", u"OUTROSNOTA"),
                                    valor(u"IPI:", u"VALORIPINOTA"),
                                    valor(u"Desconto:", u"DESCONTONOTA"),
                                    valor(u"Total dos produtos:", u"TOTALPRODUTOSNOTA"),
                                    valor(u"Total da nota:", u"TOTALGERALNOTA")}}},
            .totais = {.legendaConta = QStringLiteral("Total de itens:")},
            .semLinhas = QStringLiteral("Nenhuma nota fiscal encontrada."),
            .linhas = Q.linhas()};
}

} // namespace dolvero::retaguarda
