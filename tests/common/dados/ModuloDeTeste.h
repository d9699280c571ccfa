#pragma once

#include "common/dados/ModuloDados.h"

namespace dolvero::test {

// A program's data module as small as it gets: its datasets read in a
// read-only transaction and write in a read-write one.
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
