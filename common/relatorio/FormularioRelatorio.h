#pragma once

#include "common/relatorio/Listagem.h"
#include "common/relatorio/Relatorio.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace dolvero {

// The form every report is printed from: the report's options (a form puts
// its controls in `Opcoes`), the choice of layout "Tipo de Impressão"
// (RBLaser "Laser ou Tinta", RBMatricial "Matricial", preset from
// ImprimeMatricial of dolvero.ini by SelecionaTipoImpressao), "&Imprimir"
// and "&Fechar" (also ESC).
//
// "&Imprimir" with "Laser ou Tinta" shows the report in the preview, from
// which the user prints it or saves it as PDF; with "Matricial" it sends the
// text pages raw to the dot-matrix port PortaMatricial of dolvero.ini
// (ImprimeMatricial): a blank port shows "Impressora Matricial não
// configurada neste terminal!!!", a port that fails "Falha na Impressão: "
// and the reason. Closing closes the form's datasets (its Consulta
// children).
//
// A listing gives its declaration with its rows and gets both layouts:
//
//     class TListaProdutos : public FormularioRelatorio
//     {
//     public:
//         TListaProdutos(TDatacliente &dm, QWidget *dono)
//             : FormularioRelatorio(dm.pastaPrograma(), dono), Q(dm.IBDolvero, dm.IBTLeitura, ...)
//         {
//             setWindowTitle(QStringLiteral("Lista de Produtos"));
//             Opcoes->addWidget(CBEstoqueZerado = new QCheckBox(...));
//         }
//
//     protected:
//         Listagem listagem() override
//         {
//             Q.atualiza();
//             return {.titulo = QStringLiteral("LISTAGEM GERAL"), .colunas = {...}, .linhas = Q.linhas()};
//         }
//     };
//
// A report of another shape gives its two layouts (relatorioLaser and
// textoMatricial) instead.
// Sends the lines of dot-matrix pages raw to the port PortaMatricial of the
// dolvero.ini in the program's folder, as "&Imprimir" does with "Matricial":
// a blank port shows "Impressora Matricial não configurada neste
// terminal!!!" (before the lines are made), a port that fails "Falha na
// Impressão: " and the reason. False when nothing was printed.
bool imprimeNaMatricial(const std::function<QStringList()> &linhas, const QString &pastaPrograma);

class FormularioRelatorio : public QDialog
{
    Q_OBJECT

public:
    explicit FormularioRelatorio(QString pastaPrograma, QWidget *parent = nullptr);
    ~FormularioRelatorio() override;

    QVBoxLayout *Opcoes;           // the report's options, above the layout
    QGroupBox *GBTipoImpressao;    // "Tipo de Impressão"
    QRadioButton *RBLaser;         // "Laser ou Tinta"
    QRadioButton *RBMatricial;     // "Matricial"
    QPushButton *BtnImprimir;      // "&Imprimir"
    QPushButton *BtnFechar;        // "&Fechar"

    // "&Imprimir", as pressed.
    void BtnImprimirClick();

    void done(int resultado) override;

protected:
    const QString &pastaPrograma() const { return pastaPrograma_; }

    // The listing as the options ask, with its rows.
    virtual Listagem listagem();
    // The laser layout; by default the listing's report.
    virtual Relatorio relatorioLaser();
    // The lines of the dot-matrix pages; by default the listing's.
    virtual QStringList textoMatricial();

private:
    void imprimeMatricial();

    QString pastaPrograma_;
};

} // namespace dolvero
