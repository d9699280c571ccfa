#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero::retaguarda {

class TDatacliente;

// "Seleção de Nota Fiscal": the NF-e generated and not yet sent whose name or
// CPF/CNPJ starts with the text typed (or holds it, by the search mode of the
// settings), by date, with the current one's items (the tax class written
// out) and totals. ENTER in the search moves to the list; "Selecionar Nota"
// (or ENTER away from the search) closes with the invoice and its items; ESC
// closes without one.
class TFrmSelecionaNFE : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSelecionaNFE(TDatacliente &dm, QWidget *parent = nullptr);

    Consulta &TBNotas;
    Consulta &TBItensNotas;
    QLineEdit *Edit1;     // "Digite o nome ou o CPF/CNPJ do destinatário"
    QTableView *IB_Grid1; // the invoices: Data, CPF/CNPJ, Nome
    QTableView *IB_Grid2; // the current invoice's items
    QPushButton *BitBtn1; // "Selecionar Nota"

    // The invoice chosen (TBNotasNFe's columns) and its items
    // (TBItensNotasNFe's), once the dialog closed by "Selecionar Nota".
    const std::optional<fb::Row> &nota() const { return nota_; }
    const std::vector<fb::Row> &itens() const { return itens_; }

    void BitBtn1Click();
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Edit1Change();
    void notaMudou();

    std::optional<fb::Row> nota_;
    std::vector<fb::Row> itens_;
};

} // namespace dolvero::retaguarda
