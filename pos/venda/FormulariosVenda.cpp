#include "pos/venda/FormulariosVenda.h"

#include "common/fechamento/TFechaCaixa.h"
#include "common/janelas/ChamaFormulario.h"
#include "pos/dados/FormularioDoModulo.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/TFrmPreVenda.h"
#include "pos/venda/TLancManual.h"
#include "pos/venda/TPDV.h"
#include "pos/venda/TPesqProdutos.h"
#include "pos/venda/TSelVendedor.h"

namespace dolvero::pos {

void RegistraFormulariosVenda()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    registraFormularioDoModulo<TPesqProdutos>();
    // The salesperson chosen is the sale's, on the screen that asks for it.
    registraFormularioSeFalta<TSelVendedor>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        auto *selecao = new TSelVendedor(*Datacliente, dono);
        QObject::connect(selecao, &TSelVendedor::vendedorEscolhido, tela,
                         [tela](int codigo) { tela->CodigoAtendente = codigo; });
        return selecao;
    });
    // The manual entry writes a row of the sale of the screen that opens it.
    registraFormularioSeFalta<TLancManual>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        auto *lancamento = new TLancManual(*Datacliente, tela->terminal(), tela->ContadorItem, dono);
        QObject::connect(lancamento, &TLancManual::lancamentoGravado, tela, &TPDV::LancamentoGravado);
        return lancamento;
    });
    // The pre-sale loader loads into the screen that opens it.
    registraFormularioSeFalta<TFrmPreVenda>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        return new TFrmPreVenda(*Datacliente, *tela, dono);
    });
    // The till closing report of the cashier menu: only the session user's
    // sessions (the form's flag as created).
    const QString fechaCaixa = RegistroFormularios::nomeDaClasse(TFechaCaixa::staticMetaObject);
    if (!RegistroFormularios::disponivel(fechaCaixa)) {
        RegistroFormularios::registra(fechaCaixa, [](QWidget *dono) -> QWidget * {
            if (!Datacliente)
                return nullptr;
            return new TFechaCaixa(Datacliente->IBDolvero, Datacliente->usuarioSessao(), Datacliente->pastaPrograma(),
                                   dono);
        });
    }
}

} // namespace dolvero::pos
