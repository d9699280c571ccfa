#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dolvero {

// The preview of a report's dot-matrix pages: the lines as the printer
// prints them, in a fixed-pitch font on a sheet 96 characters wide
// (Listagem::LarguraMatricial, 8 inches at the 12 characters per inch that
// ImprimeMatricial sets), one sheet of the continuous form at a time: a
// form feed opening a line starts the next sheet (as PaginasTexto breaks
// its pages), and a sheet full with its LinhasFolha lines goes on over the
// next; the lines a page leaves are blank down to the perforation. The page
// buttons (also Home, Page Up, Page Down and End) move through the sheets.
//
// "&Imprimir" sends the lines as they were given raw to the dot-matrix port
// PortaMatricial of the dolvero.ini in the program's folder
// (ImprimeMatricial): a blank port shows "Impressora Matricial não
// configurada neste terminal!!!", a port that fails "Falha na Impressão: "
// and the reason. ESC or "&Fechar" closes it. Shown modally through
// DialogHost (imprime, Impressao.h).
class VisualizacaoMatricial : public QDialog
{
    Q_OBJECT

public:
    // The lines of an 11-inch form at 6 lines per inch.
    static constexpr int LinhasFolha = 66;

    VisualizacaoMatricial(QStringList linhas, const QString &nome, QString pastaPrograma, QWidget *parent = nullptr);

    QPushButton *BtnPrimeira;
    QPushButton *BtnAnterior;
    QLabel *LblPagina; // "Página 1 de 3"
    QPushButton *BtnProxima;
    QPushButton *BtnUltima;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;
    QPlainTextEdit *Texto; // the sheet shown

    // What "&Imprimir" sends.
    const QStringList &linhas() const { return linhas_; }
    // The sheets: the lines printed on each, without their form feeds.
    const std::vector<QStringList> &folhas() const { return folhas_; }
    // The sheet shown, counted from 0.
    int paginaAtual() const { return atual_; }
    // Shows a sheet (kept within the first and the last).
    void mostraPagina(int indice);

    void BtnImprimirClick();

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    QStringList linhas_;
    std::vector<QStringList> folhas_;
    QString pastaPrograma_;
    int atual_ = 0;
};

} // namespace dolvero
