#pragma once

#include <QDialog>
#include <QString>

class QStandardItemModel;
class QTableView;

namespace dolvero::pos {

class TDatacliente;

// A function-key menu of the checkout: a modal grid of rows (caption, key)
// built with ItemMenu. A key of one of the rows acts directly; ENTER or a
// double click on the grid acts as the key of the highlighted row. Before
// acting, the menu highlights the key's row and lets the window paint. A
// key that arrives while another is being handled does nothing.
class MenuDeTeclas : public QDialog
{
    Q_OBJECT

public:
    // DESCRICAO (60 characters, the caption shown) and VALOR (5, the key name).
    QStandardItemModel *TBMenu;
    // Read-only, DESCRICAO only (379 pixels wide), whole rows: bold white on
    // teal, the highlighted row black on white.
    QTableView *DBGMenu;

    // The key name of a key ("F2", "F11", "ESC"); empty for any other.
    static QString NomeDaTecla(int key);

    // Acts as the key of that name; a key with no row does nothing.
    void Tecla(const QString &valor);
    // Acts as the key of the highlighted row.
    void TeclaDaLinha();

    // The key of the highlighted row; empty when none is.
    QString teclaSelecionada() const;

protected:
    MenuDeTeclas(TDatacliente &dm, QWidget *parent);

    // Appends a row (caption, key name).
    void ItemMenu(const QString &descricao, const QString &valor);
    // Sizes the window to its rows, once they are all there, and places it
    // (left, top in pixels).
    void ajustaJanela(int left, int top);
    // What the key does; called with the key's row highlighted.
    virtual void executa(const QString &valor) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    TDatacliente &dm_;

private:
    int linhaDaTecla(const QString &valor) const;
    // True when it took the key.
    bool trataTecla(int key);

    bool ocupado_ = false;
};

} // namespace dolvero::pos
