#pragma once

#include "backoffice/dados/TDatacliente.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <map>

namespace dolvero::test {

// A back-office data module connected, as the application user on the local
// engine, to a fresh copy of the shop database.
class ModuloRetaguarda : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.connect(dm);
    }

    // The next value the generator will give, read without drawing it.
    std::int64_t proximoValor(const char *gerador)
    {
        return *db.query(QStringLiteral("SELECT GEN_ID(%1, 0) + 1 AS N FROM RDB$DATABASE").arg(QLatin1String(gerador)))
                    .front()
                    .integer(QStringLiteral("N"));
    }

    // Logs the shop's administrator (its first employee) in to the data
    // module, as the log-in window would; gives the employee's code.
    std::int64_t entraComoAdministrador()
    {
        const fb::Row admin = db.query(QStringLiteral("SELECT CODIGO, NOME FROM FUNCIONARIOS")).front();
        UsuarioSessao sessao;
        sessao.codigo = *admin.integer(QStringLiteral("CODIGO"));
        sessao.nome = admin.string(QStringLiteral("NOME"));
        dm.iniciaSessao(sessao);
        return sessao.codigo;
    }

    // The dataset of a definition that the test works on as a window would:
    // one of each, made at its first use, gone before the module.
    Consulta &consulta(const DefinicaoConsulta &definicao)
    {
        Consulta *&feita = consultas_[&definicao];
        if (!feita)
            feita = &dm.cria(definicao, donoDasConsultas_);
        return *feita;
    }

    ShopDatabase db;
    ScratchDir pasta;
    retaguarda::TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;

private:
    QObject donoDasConsultas_;
    std::map<const DefinicaoConsulta *, Consulta *> consultas_;
};

} // namespace dolvero::test
