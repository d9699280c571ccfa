#include "pos/pagamentos/FormulariosPagamento.h"

#include "pos/dados/FormularioDoModulo.h"
#include "pos/pagamentos/TCartao.h"
#include "pos/pagamentos/TCheque.h"
#include "pos/pagamentos/TDescontos.h"
#include "pos/pagamentos/TFormaPagamento.h"
#include "pos/pagamentos/TFormasPag.h"
#include "pos/pagamentos/TPagPersonalizado.h"
#include "pos/pagamentos/TSelClientes.h"
#include "pos/venda/TPDV.h"

namespace dolvero::pos {

namespace {

// The credit sale of the sale screen, as the instalment forms are given it.
parcelamento::Venda vendaDaTela(const TPDV &tela)
{
    return {tela.terminal(), tela.TotalVenda, tela.ValorRecebido()};
}

// The sale of the sale screen, as the discount form is given it: the item's
// product is the one the screen's product look-up stands on.
TDescontos::Venda vendaDoDesconto(const TPDV &tela)
{
    TDescontos::Venda venda{tela.TotalVenda, tela.Label8->text() != TPDV::VendaAVista, std::nullopt};
    if (const fb::Row *produto = tela.Itens.TBVerificaProduto.linhaAtual())
        venda.produto = *produto;
    return venda;
}

} // namespace

void RegistraFormulariosPagamento()
{
    // The forms that change the sale screen's sale are made with what they
    // need of it and hand their results back to it; the discount form of a
    // receipt is made by the receipts form. The customer form opened by the
    // custom types' form hands its customer back through that form.
    registraFormularioSeFalta<TSelClientes>([](QWidget *dono) -> QWidget * {
        if (!Datacliente)
            return nullptr;
        if (auto *formas = qobject_cast<TFormasPag *>(dono)) {
            auto *clientes = new TSelClientes(*Datacliente, dono);
            QObject::connect(clientes, &TSelClientes::clienteEscolhido, formas, &TFormasPag::clienteEscolhido);
            return clientes;
        }
        TPDV *tela = TPDV::TelaQueAbre(dono);
        if (!tela)
            return nullptr;
        auto *clientes = new TSelClientes(*Datacliente, dono);
        QObject::connect(clientes, &TSelClientes::clienteEscolhido, tela, &TPDV::ClienteEscolhido);
        return clientes;
    });
    registraFormularioSeFalta<TFormasPag>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        auto *formas = new TFormasPag(*Datacliente, tela->TBFormasPag, dono);
        QObject::connect(formas, &TFormasPag::vendaAVista, tela, &TPDV::VendaAVistaEscolhida);
        QObject::connect(formas, &TFormasPag::semVendaPersonalizada, tela, &TPDV::SemVendaPersonalizada);
        QObject::connect(formas, &TFormasPag::vendaPersonalizada, tela, &TPDV::VendaPersonalizadaEscolhida);
        QObject::connect(formas, &TFormasPag::clienteEscolhido, tela, &TPDV::ClienteEscolhido);
        return formas;
    });
    registraFormularioSeFalta<TDescontos>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        auto *descontos = new TDescontos(*Datacliente, vendaDoDesconto(*tela), dono);
        QObject::connect(descontos, &TDescontos::ajusteGravado, tela, &TPDV::AjusteGravado);
        QObject::connect(descontos, &TDescontos::descontoItemGravado, tela, &TPDV::DescontoItemGravado);
        return descontos;
    });

    // The forms that write the terminal's rows are made with the terminal
    // of the sale screen that opens them, and hand their results back to it.
    registraFormularioSeFalta<TCheque>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        auto *cheque = new TCheque(*Datacliente, tela->terminal(), dono);
        QObject::connect(cheque, &TCheque::chequeGravado, tela, &TPDV::ChequeGravado);
        return cheque;
    });
    registraFormularioSeFalta<TCartao>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        auto *cartao = new TCartao(*Datacliente, tela->terminal(), dono);
        QObject::connect(cartao, &TCartao::cartaoGravado, tela, &TPDV::CartaoGravado);
        return cartao;
    });
    registraFormularioSeFalta<TFormaPagamento>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        auto *forma = new TFormaPagamento(*Datacliente, vendaDaTela(*tela), dono);
        QObject::connect(forma, &TFormaPagamento::planoGravado, tela, &TPDV::PlanoGravado);
        return forma;
    });
    // The custom plan is opened by the instalments form, with its sale; its
    // plan goes back through that form.
    registraFormularioSeFalta<TPagPersonalizado>([](QWidget *dono) -> QWidget * {
        if (!Datacliente)
            return nullptr;
        auto *forma = qobject_cast<TFormaPagamento *>(dono);
        if (!forma) {
            showNotice(TPDV::TerminalNaoIdentificado);
            return nullptr;
        }
        auto *personalizado = new TPagPersonalizado(*Datacliente, forma->venda(), dono);
        QObject::connect(personalizado, &TPagPersonalizado::planoGravado, forma, &TFormaPagamento::planoGravado);
        return personalizado;
    });
}

} // namespace dolvero::pos
