#pragma once

#include "common/consulta/Consulta.h"
#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"
#include "pos/venda/ItemNaVenda.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dolvero::pos {

class TDatacliente;

// What the sale screen knows of the open sale when it writes its items.
struct VendaAtual
{
    int caixa = 0;
    int tipoVenda = 1;        // 1 a cash sale, 2 any other
    bool vendaAPrazo = false; // a credit sale: the agreement's blocked subclasses count
    int item = 1;             // the item number of the next item (ContadorItem)
    Money descontoPersonalizado = ItemNaVenda::Nenhum; // the custom payment plan's percentage
    Quantity quantidadeDiaria;                         // of a programme sale
    int codigoCliente = 0;                             // NumeroCliente of the blackboard
    // The customer of the data module's customer query (its current row), whose
    // agreement may block a subclass on a credit sale; nothing when none.
    std::optional<std::int64_t> clienteConvenio;
    bool farmaciaPopular = false;
};

// The registration of the items of a sale: the product look-up, the rules an
// item must pass (price, the agreement's blocked subclasses, the stock) and
// the writes of PROC_CADASTRAITEMNAVENDA for a new item, an item discount and
// the re-pricing of the sale, followed by the data module's AUXVENDAS query.
// It shows nothing itself: the sale screen turns its answers into messages
// (only the write's failure is shown, by FinalizarTransacao).
class RegistroItem : public QObject
{
    Q_OBJECT

public:
    // What the operator typed: quantity, "*" and code, or a code alone.
    struct Digitacao
    {
        Quantity quantidade = Quantity::fromRaw(1000);
        QString codigo;
    };

    enum class Situacao {
        Registrado,         // written; the query is on the new row
        NaoEncontrado,      // no product with that code
        PrecoZerado,        // the product's PRECOVENDA is zero
        SubclasseBloqueada, // the customer's agreement does not sell the subclass
        SemEstoque,         // the stock rule refuses the quantity
        FalhaGravacao,      // the write failed (its message has been shown)
        FalhaLeitura,       // written, but the new row could not be read back
    };

    struct Resultado
    {
        Situacao situacao = Situacao::Registrado;
        QString mensagem;   // the refusal, or the text of the failure to read back
        Money valorTotal;   // VALORTOTAL of the new row
    };

    static const QString QuantidadeInvalida;     // "Quantidade Inválida!!!"
    static const QString QuantidadeNaoPositiva;  // "Quantidade não pode ser menor ou igual a zero!!!"
    static const QString PrecoDeVendaZerado;     // "Produto com Preço de venda zerado!!!"
    static const QString SubclasseNaoPermitida;  // "A venda desta subclasse de produtos não é permitida..."

    // The text of Edit1: the quantity before the first "*", written with a
    // decimal comma and at most three decimals (a point, as in "2.5", is
    // refused: it is no decimal separator here and no thousands either),
    // and the code after it; without "*" a quantity of 1 and the whole
    // text. Nothing when the quantity does not convert.
    static std::optional<Digitacao> separa(const QString &texto);
    // A weighed-product label: 13 characters, the first one "2".
    static bool etiquetaDePesagem(const QString &codigo);
    // The code the look-up searches: the first seven characters of a label,
    // any other code as it is.
    static QString codigoDeBusca(const QString &codigo);

    // procCadastraItem: the statement of ComandoCadastraItem() on its own
    // transaction, through which the items are written.
    RegistroItem(TDatacliente &dm, Consulta &procCadastraItem, QObject *parent = nullptr);

    // The product look-up (CODIGO: the code or the auxiliary code, any case).
    // The discount form reads the product's limits from its current row.
    Consulta TBVerificaProduto;
    Consulta QEstoque;          // the product's stock
    Consulta QEstoqueAuxVendas; // the quantity already in the open sales of every terminal
    Consulta TBBloqSecConvenio; // whether the customer's agreement blocks a subclass
    Consulta QTotalVenda;       // the total of a terminal's rows

    // Positions TBVerificaProduto on the product of the code (a weighed
    // label by its first seven characters); false when there is none.
    bool VerificaProduto(const QString &codigo);
    // The refusal of the stock rule for the quantity of the product, when
    // PADRAO.BLOQUEIAESTOQUENEGATIVO is 'Y': the product's stock is below
    // the quantity, or below it with what the open sales already hold.
    // Empty when the quantity may be sold, when the rule is off, and when a
    // query of the rule fails (the item is registered then).
    QString recusaDeEstoque(const QString &codigoProduto, Quantity quantidade);
    // Whether the agreement of the customer blocks the subclass.
    bool subclasseBloqueada(std::optional<std::int64_t> cliente, const fb::Value &subsecao);

    // Registers one item of the sale: look-up, the price, subclass and stock
    // rules, the write (a weighed label whole, with PESAGEM 'Y'), then the
    // data module's AUXVENDAS query read again and put on its last row, the
    // new one. descontoItem is passed and set back to none (-1) before the
    // procedure runs; a refusal before the write leaves it as it was.
    Resultado registra(const Digitacao &digitacao, const VendaAtual &venda, Money &descontoItem);

    // Rewrites one of the terminal's rows (a row of the data module's
    // AUXVENDAS query) with the operator's item discount; 0 is none. False
    // when the write failed (its message has been shown).
    bool gravaDescontoItem(const fb::Row &linha, const VendaAtual &venda, Money descontoItem);
    // Rewrites every row given at the prices of the sale type: descontoItem
    // goes with the first write and is then set back to none. A row whose
    // write fails shows its message and the next one follows. Returns how
    // many failed.
    int recompoe(const std::vector<fb::Row> &linhas, const VendaAtual &venda, Money &descontoItem);

    // SUM(VALORTOTAL) of the terminal's rows; 0 without rows.
    Money totalDaVenda(int caixa);

    // Writes through the item procedure (IniciarTransacao/FinalizarTransacao).
    bool grava(const ItemNaVenda &item);

private:
    bool bloqueiaEstoqueNegativo();

    TDatacliente &dm_;
    Consulta &procCadastraItem_;
};

} // namespace dolvero::pos
