#pragma once

#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/GravaArquivo.h"
#include "common/login/UsuarioSessao.h"
#include "common/dinheiro/Money.h"
#include "common/seguranca/Password.h"
#include "pos/dados/TDatacliente.h"
#include "pos/fiscal/ArquivosIdentificacao.h"
#include "pos/fiscal/ArquivosInstalacao.h"
#include "tests/pos/servicos/FakePinger.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>

namespace dolvero::test {

// A checkout, terminal 7, over a fresh copy of the shop database (in the
// local engine, unless the server is asked for): the
// operator BRUNO CAIXA (password "op99") with the terminal's till session
// open and the manager password "Gerente1"; its data module connected, on
// the operator's session, and given the terminal as the start-up gives it. Its folder holds DADOSKELMO.CRY, as the
// installation places it (laudo "LP-0042/24").
class CaixaDeTeste
{
public:
    static constexpr int Caixa = 7;
    static constexpr int OutroCaixa = 8;

    explicit CaixaDeTeste(DbMode modo = DbMode::Embedded) : db(modo)
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET SENHAGERENTE = ?"), {hashPassword(QStringLiteral("Gerente1"))});
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, SENHA, PDV) VALUES (501, 'BRUNO CAIXA', ?, 'Y')"),
                   {hashPassword(QStringLiteral("op99"))});
        db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                                  "VALUES (?, 1, ?, 50, 501)"),
                   {std::int64_t(Caixa), QDateTime(QDate(2024, 5, 10), QTime(8, 0))});
        ConfCaixa::inFolder(pasta.path()).setIdCaixa(Caixa);
        gravaArquivoInteiro(pasta.path(pos::ArquivoDadosKelmo), pos::ConteudoDadosKelmo(QStringLiteral("LP-0042/24")));

        dm.setPinger(&pinger);
        db.connect(dm);
        dm.TBPadrao.abre();
        dm.TBFuncionarios.abre();
        dm.TBFuncionarios.localiza(QStringLiteral("CODIGO"), std::int64_t(501));
        dm.iniciaSessao(UsuarioSessao::deLinha(*dm.TBFuncionarios.linhaAtual()));
        dm.defineTerminal(Terminal::deNumero(Caixa));
    }

    // An item of a terminal's sale, as the item procedure leaves it.
    void item(int caixa, int numero, const QString &codigo, const QString &produto, const char16_t *quantidade,
              const char16_t *unitario, const char16_t *desconto = u"0")
    {
        const Quantity qtde = Quantity::parse(quantidade).value();
        const Money unit = reais(unitario);
        const Money subtotal = unit.multiplied(qtde, Rounding::HalfAwayFromZero).rounded(2, Rounding::HalfAwayFromZero);
        db.execute(QStringLiteral("INSERT INTO AUXVENDAS (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, "
                                  "VALORUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL) VALUES (?, ?, ?, ?, 'UN', ?, ?, ?, ?, ?)"),
                   {std::int64_t(caixa), std::int64_t(numero), codigo, produto, fb::toValue(qtde), fb::toValue(unit),
                    fb::toValue(subtotal), fb::toValue(reais(desconto)), fb::toValue(subtotal - reais(desconto))});
    }

    static Money reais(const char16_t *texto) { return Money::parse(texto).value(); }

    ShopDatabase db;
    ScratchDir pasta;
    FakePinger pinger;
    pos::TDatacliente dm{pasta.path()};
};

} // namespace dolvero::test
