#pragma once

#include "common/fb/Value.h"

#include <QComboBox>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

namespace dolvero {

class Consulta;

// A look-up list of a register: the texts of a look-up query (or of a fixed
// list) with the value each stands for, the first entry blank (NULL). Bound
// to a field of the register's dataset it shows the entry of the value the
// field holds; a choice of the user puts the row in edit and writes the
// entry's value into the field at once.
//
// The rows of the query are read again each time the list drops down, so
// rows added meanwhile (by another window) are offered.
//
// The text can be typed: on leaving the list it is taken as the entry of
// that text (or the first that begins with it, case ignored); a text that is
// no entry shows "Registro não localizado!!!", the field keeps its value and
// the list keeps the focus.
//
//     ListaConsulta *laboratorio = new ListaConsulta(pagina);
//     laboratorio->fonte(QLaboratorios, "CODIGO", "NOME");
//     laboratorio->liga(TBProdutos, "LABORATORIO"); // the register's products
class ListaConsulta : public QComboBox
{
    Q_OBJECT

public:
    explicit ListaConsulta(QWidget *parent = nullptr);

    static const QString MensagemNaoLocalizado;

    // The entries are the rows of the query, read again whenever the query
    // reads its rows; choosing an entry also moves the query to its row.
    void fonte(Consulta &lista, const QString &campoValor, const QString &campoTexto);
    // A fixed list of (value, text).
    void itens(const std::vector<std::pair<fb::Value, QString>> &itens);
    // Binds the list to a field of a dataset.
    void liga(Consulta &dados, const QString &campo);

    // The value of the entry shown; NULL for the blank one or none.
    fb::Value valor() const;
    // Shows the entry of a value (the blank one for NULL or a value not listed).
    void mostraValor(const fb::Value &valor);
    // Chooses the entry of the text as the user does (the field takes it);
    // false, with the message shown, when there is no such entry.
    bool escolheTexto(const QString &texto);

    void showPopup() override;

signals:
    // The user chose an entry (the bound field holds its value already).
    void escolhido();

private:
    void preenche();
    // The entries: the blank one, then these (no choice is heard meanwhile).
    void enche(const std::vector<std::pair<fb::Value, QString>> &itens);
    void mostraCampo();
    void escolhe(int indice);
    void textoDeixado();
    int indiceDoValor(const fb::Value &valor) const;

    QPointer<Consulta> lista_;
    QString campoValor_;
    QString campoTexto_;
    QPointer<Consulta> dados_;
    QString campo_;
    std::vector<fb::Value> valores_; // one per entry, the blank first
    bool mostrando_ = false;
};

} // namespace dolvero
