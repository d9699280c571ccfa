#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero::retaguarda {

class TDatacliente;

// The party of an invoice: "Pesquisa de Fornecedores" for an entry type
// (FORNECEDORES, "Selecionar Fornecedor"), "Pesquisa de Clientes" for an
// exit (CLIENTES, "Selecionar Cliente"); the code starting with the text
// typed or the name containing it. ENTER in the search moves to the grid,
// or selects the text when nothing was found; the select button takes
// ENTER while the search has not the focus; ESC closes.
class TPesqClientes : public QDialog
{
    Q_OBJECT

public:
    TPesqClientes(TDatacliente &dm, bool saida, QWidget *parent = nullptr);

    Consulta &QPesqClientes;
    QLineEdit *Edit1;
    QTableView *IB_Grid1;
    QPushButton *BitBtn1; // "Selecionar Fornecedor" / "Selecionar Cliente"

    // The row chosen (CODIGO, NOME, CIC, RG, ESTADORESIDENCIAL), once the
    // picker closed by its select button.
    const std::optional<fb::Row> &escolhido() const { return escolhido_; }

    void BitBtn1Click();
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Edit1Change();

    std::optional<fb::Row> escolhido_;
};

} // namespace dolvero::retaguarda
