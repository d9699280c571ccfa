#pragma once

#include "common/relatorio/Impressao.h"
#include "common/relatorio/Listagem.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/TipoImpressao.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class QDate;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace dolvero {

// The form every report is printed from: the report's options (a form puts
// its controls in `Opcoes`), the choice of layout "Tipo de Impressão"
// (TipoImpressao: RBLaser "Laser ou Tinta", RBMatricial "Matricial", preset
// from ImprimeMatricial of dolvero.ini), "&Imprimir" and "&Fechar" (also
// ESC).
//
// "&Imprimir" previews the report in the layout chosen (imprime): "Laser ou
// Tinta" in the report preview, from which the user prints it or saves it
// as PDF; "Matricial" as the dot-matrix pages in a preview of their own,
// whose "Imprimir" sends them raw to the port PortaMatricial of dolvero.ini
// ("Impressora Matricial não configurada neste terminal!!!" when there is
// none). Closing closes the form's datasets (its Consulta children).
//
// A listing gives its declaration with its rows and gets both layouts. A
// list of the products, those without stock when the user asks for them:
//
//     const DefinicaoConsulta ListaProdutos{
//         .nome = "QListaProdutos",
//         .selecao = "SELECT CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL FROM PRODUTOS",
//         .where = {"WHERE (ESTOQUEATUAL > 0 OR :SEMESTOQUE = 'Y')"},
//         .ordem = "ORDER BY PRODUTO"};
//
//     class TListaProdutos : public FormularioRelatorio
//     {
//     public:
//         TListaProdutos(ModuloDados &dm, QWidget *dono = nullptr)
//             : FormularioRelatorio(dm.pastaPrograma(), dono)
//             , QProdutos(dm.cria(ListaProdutos, *this))
//         {
//             setWindowTitle(QStringLiteral("Lista de Produtos"));
//             CBSemEstoque = new QCheckBox(QStringLiteral("Incluir os produtos sem estoque"), this);
//             Opcoes->addWidget(CBSemEstoque);
//         }
//
//         QCheckBox *CBSemEstoque;
//
//     protected:
//         Listagem listagem() override
//         {
//             QProdutos.fecha();
//             QProdutos.parametro(QStringLiteral("SEMESTOQUE"),
//                                 CBSemEstoque->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
//             QProdutos.abre();
//             return {.titulo = QStringLiteral("LISTA DE PRODUTOS"),
//                     .colunas = {{u"Código", u"CODIGO", 32},
//                                 {u"Produto", u"PRODUTO", 96, {}, ColunaRelatorio::Estica},
//                                 {u"Pr. Venda", u"PRECOVENDA", 26, u"0.00"},
//                                 {u"Estoque", u"ESTOQUEATUAL", 36, u"0.000"}},
//                     .totais = {.legendaConta = QStringLiteral("Total de produtos:")},
//                     .semLinhas = QStringLiteral("Nenhum produto em estoque."),
//                     .linhas = QProdutos.linhas()};
//         }
//
//     private:
//         Consulta &QProdutos;
//     };
//
// A report of another shape gives its two layouts (relatorioLaser and
// textoMatricial) instead.
//
// A report that refuses its options tells the user why, puts the focus
// where the correction goes and raises OperacaoRecusada: nothing is printed.
// A date typed into an option (campoData) is read through dataDoCampo,
// which refuses it so when it is no date.
class FormularioRelatorio : public QDialog
{
    Q_OBJECT

public:
    explicit FormularioRelatorio(QString pastaPrograma, QWidget *parent = nullptr);
    ~FormularioRelatorio() override;

    QVBoxLayout *Opcoes;            // the report's options, above the layout
    TipoImpressao *GBTipoImpressao; // "Tipo de Impressão"
    QRadioButton *RBLaser;          // "Laser ou Tinta"
    QRadioButton *RBMatricial;      // "Matricial"
    QPushButton *BtnImprimir;       // "&Imprimir"
    QPushButton *BtnFechar;         // "&Fechar"

    // "&Imprimir", as pressed.
    void BtnImprimirClick();

    void done(int resultado) override;

    // "Data Inválida!!!"
    static const QString DataInvalida;

protected:
    const QString &pastaPrograma() const { return pastaPrograma_; }

    // The date typed into a date field (campoData); a text that is no date
    // shows DataInvalida, focuses the field and raises OperacaoRecusada.
    static QDate dataDoCampo(QLineEdit *campo);
    // The period line of a report's title, with the dates as typed:
    // "Período: De 01/03/2009 até 31/03/2009".
    static QString linhaPeriodo(const QLineEdit &de, const QLineEdit &ate);

    // The listing as the options ask, with its rows.
    virtual Listagem listagem();
    // The laser layout; by default the listing's report.
    virtual Relatorio relatorioLaser();
    // The lines of the dot-matrix pages; by default the listing's.
    virtual QStringList textoMatricial();

private:
    QString pastaPrograma_;
};

} // namespace dolvero
