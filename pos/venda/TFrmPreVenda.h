#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;

namespace dolvero::pos {

class TDatacliente;
class TPDV;

// The pre-sale loader of the fiscal module (opened by the sale screen's F5
// under tag 2, modally): the open pre-sales, searched by number or name,
// with the selected one's rows and instalments. F12 loads the selected
// pre-sale into the sale screen and ends with Ok; F6 prints and cancels it;
// ESC ends with Cancel. Panel2's tag 1 marks it busy (F12 or F6 running), for
// both keys. Creating it clears the terminal's work rows.
class TFrmPreVenda : public QDialog
{
    Q_OBJECT

public:
    TFrmPreVenda(TDatacliente &dm, TPDV &tela, QWidget *parent = nullptr);
    ~TFrmPreVenda() override;

    QLineEdit *Edit1;     // the search
    QTableView *Grade;    // the open pre-sales
    QTableView *GradeProdutos;
    QTableView *GradeParcelas;
    QLabel *LblEntrada;   // "Pagto.no Caixa:" value
    QLabel *Panel2;       // "F12 - Realizar a Venda"; its Tag 1 marks the loader busy
    QLabel *Panel1;       // "F6 - Cancelar a Pré-Venda"

    Consulta TBDadosPreVenda;
    Consulta TBPreVenda;
    Consulta TBParcelaPreVenda;

    // The selected pre-sale checked again in the database: cancelled or sold
    // by another terminal (the list refreshed), and unless cancelling, its
    // customer still registered. Every failing check shows its message.
    bool VerificaStatusPrevenda(bool cancelando);

    void FormKeyDown(int &Key);
    void F12RealizaVenda();
    void F6CancelaPreVenda();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ocupado() const;
    void defineOcupado(bool ocupado);
    void seguePreVenda();
    void atualizaLista();

    TDatacliente &dm_;
    TPDV &tela_;
    Consulta ProcDeletaAuxiliar;
};

} // namespace dolvero::pos
