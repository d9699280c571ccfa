#pragma once

#include "pos/servicos/Dispositivos.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace dolvero::test {

// A cash drawer that keeps how it was set and every activation (the opening
// of its connection), and reports the state it is told to.
class FakeGaveta : public pos::GavetaDinheiro
{
public:
    struct Ativacao
    {
        pos::ModeloGaveta modelo;
        QString porta;
        bool sinalInvertido;
    };

    bool ativa() const override { return ativa_; }
    void configura(pos::ModeloGaveta m, const QString &p, pos::ImpressoraFiscal *) override
    {
        ativa_ = false;
        modelo = m;
        porta = p;
    }
    void setSinalInvertido(bool invertido) override { sinalInvertido = invertido; }
    void ativar() override
    {
        if (!falha.isEmpty())
            throw std::runtime_error(falha.toStdString());
        ativacoes.push_back({modelo, porta, sinalInvertido});
        ativa_ = true;
    }
    void desativar() override { ativa_ = false; }
    bool gavetaAberta() override { return aberta; }
    void abreGaveta() override {}

    pos::ModeloGaveta modelo = pos::ModeloGaveta::Nenhum;
    QString porta;
    bool sinalInvertido = false;
    bool aberta = false;
    QString falha; // the reason activation fails with; empty: it does not
    std::vector<Ativacao> ativacoes;

private:
    bool ativa_ = false;
};

} // namespace dolvero::test
