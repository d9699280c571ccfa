#pragma once

// A program's data module as small as it gets, for the examples of the
// foundations: its datasets read in a read-only transaction and write in a
// read-write one.

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/dados/ModuloDados.h"

#include <QString>

namespace dolvero::test {

class ModuloDeTeste : public ModuloDados
{
public:
    explicit ModuloDeTeste(const QString &pasta)
        : ModuloDados(pasta, MensagensFalha::SuporteSempre)
        , leitura(IBDolvero, QStringLiteral("Leitura"), fb::TransactionOptions::reading(), true)
        , gravacao(IBDolvero, QStringLiteral("Gravacao"), fb::TransactionOptions::readWrite(), true)
        , funcionarios(IBDolvero, gravacao, QStringLiteral("Funcionarios"), QStringLiteral("SELECT * FROM FUNCIONARIOS"))
    {
        registra({&funcionarios}, {&leitura, &gravacao});
    }
    ~ModuloDeTeste() override { Desconecta(); }

    Transacao leitura;
    Transacao gravacao;
    Consulta funcionarios;

protected:
    Consulta &consultaFuncionarios() override { return funcionarios; }
    Transacao &transacaoLeitura() override { return leitura; }
    Transacao &transacaoGravacao() override { return gravacao; }
};

} // namespace dolvero::test
