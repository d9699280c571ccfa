#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero::retaguarda {

class TDatacliente;

// "Pesquisa de códigos de municípios do IBGE": the municipalities whose name
// starts with the text typed (any case), by name, with their IBGE code and
// state. ENTER in the search moves to the grid, or selects the text when
// nothing was found; away from it ENTER presses "Selecionar", which closes
// with the municipality chosen; ESC closes without one.
class TFrmPesquisaIBGE : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPesquisaIBGE(TDatacliente &dm, QWidget *parent = nullptr);

    Consulta &TBIBGE;
    QLineEdit *Edit1;     // "Digite o nome do município"
    QTableView *IB_Grid1; // Código, Estado, Município
    QPushButton *BitBtn1; // "Selecionar"

    // The municipality chosen (ID, NOME, IDUF), once the dialog closed by
    // "Selecionar".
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
