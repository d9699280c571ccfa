#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class QLineEdit;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// The customer search of the cancellation windows: "Digite o código ou
// nome do cliente" searches while typing (the code as written, or the
// beginning of the name) and the grid shows "Código", "Nome" and
// "Documento". clienteMudou tells that another customer (or none) is
// current.
class PesquisaCliente : public QWidget
{
    Q_OBJECT

public:
    PesquisaCliente(TDatacliente &dm, QWidget *parent);

    Consulta &QClientes;
    QLineEdit *EditPesquisa;
    QTableView *GridClientes;

    // The current customer's CODIGO.
    std::optional<std::int64_t> codigo() const;
    // Runs the search of what the edit holds.
    void pesquisa();

signals:
    void clienteMudou();
};

} // namespace dolvero::retaguarda
