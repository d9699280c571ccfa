#pragma once

#include "common/relatorio/PaginaRelatorio.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace dolvero {

// The preview of a laid-out report: one page at a time, with the page
// buttons (also Home, Page Up, Page Down and End), the zoom (also + and -),
// printing through the print dialog and saving as PDF. ESC or "&Fechar"
// closes it. Shown modally through DialogHost (Relatorio::visualiza).
class VisualizacaoRelatorio : public QDialog
{
    Q_OBJECT

public:
    VisualizacaoRelatorio(Paginas paginas, const QString &nome, QWidget *parent = nullptr);

    QPushButton *BtnPrimeira;
    QPushButton *BtnAnterior;
    QLabel *LblPagina; // "Página 1 de 3"
    QPushButton *BtnProxima;
    QPushButton *BtnUltima;
    QComboBox *CbZoom;
    QPushButton *BtnImprimir;
    QPushButton *BtnSalvarPdf;
    QPushButton *BtnFechar;
    QScrollArea *Area;
    QLabel *Imagem; // the page drawn

    const Paginas &paginas() const { return paginas_; }
    // The page shown, counted from 0.
    int paginaAtual() const { return atual_; }
    // The zoom: 1.0 is the page in its real size on the screen.
    double zoom() const;
    // Shows a page (kept within the first and the last).
    void mostraPagina(int indice);

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void BtnImprimirClick();
    void BtnSalvarPdfClick();
    void mudaZoom(int passo);
    void desenha();

    Paginas paginas_;
    QString nome_;
    int atual_ = 0;
};

} // namespace dolvero
