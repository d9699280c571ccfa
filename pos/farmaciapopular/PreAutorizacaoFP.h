#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"
#include "common/farmaciapopular/QuantidadeFP.h"
#include "common/farmaciapopular/ServicoSolicitacaoWS.h"
#include "pos/farmaciapopular/ConfirmacoesFP.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero::pos {

// A medicine of the order, as the terminal's work row holds it.
struct ItemPedidoFP
{
    QString codigoProduto;
    QString produto;
    Quantity quantidade; // packages
    farmaciapopular::QuantidadeFP quantidadeEmbalagem;
    farmaciapopular::QuantidadeFP quantidadeDiaria;
    Money valorUnitario;
};

// The request as the order form took it at F12.
struct PedidoPreAutorizacaoFP
{
    QString uf;          // the CRM's state as typed
    QString crmDigitos;
    QString crmTexto;    // as typed
    QString cpfDigitos;
    QString cpfTexto;    // with its punctuation
    QString cnpjDigitos;
    int solicitacao = 0;
    QDate dataPrescricao;
    QString dnaEstacao;  // the client program's station code
    std::vector<ItemPedidoFP> itens;
};

// The company's lines at the head of an authorisation (PADRAO).
struct EmpresaFP
{
    QString nome, endereco, telefone, bairro, cidade, estado, cep;
};

// A PREAUTORIZACAOFP row of an authorised medicine (DAV and TIPOPBM are not
// written here).
struct LinhaPreAutorizacaoFP
{
    QString nomePaciente, cpfPaciente;
    QDate dataPrescricao;
    QString crm, estadoCrm;
    int solicitacao = 0;
    QString autorizacao;
    QString codigoProduto, descricao;
    farmaciapopular::QuantidadeFP quantidade;         // units
    Money valorUnitarioPaciente, valorUnitarioGoverno;
    farmaciapopular::QuantidadeFP quantidadeDiaria;
    farmaciapopular::QuantidadeFP quantidadeIntegral; // packages
    QString usuarioVendedor, senhaVendedor;
};

struct ResultadoPreAutorizacaoFP
{
    QString resultado; // "OK" or "ERRO"
    QStringList linhas; // the memo
    Money totalGoverno;
    Money totalPaciente;
    std::vector<LinhaPreAutorizacaoFP> registros; // "00SM" medicines of an authorisation
};

// executarSolicitacao of the order: "00S" and "01S" authorise (the memo
// laid out like a receipt, the totals of every medicine listed, a row for
// each medicine whose status starts with "00SM"); any other status is a
// refusal (the memo lists each medicine's status; nothing to record). A
// transport failure or fault raises ErroServicoFP.
ResultadoPreAutorizacaoFP PreAutorizacaoFarmaciaPopular(const farmaciapopular::ServicoSolicitacaoWS &servico,
                                                        const CredenciaisFP &credenciais,
                                                        const PedidoPreAutorizacaoFP &pedido, const EmpresaFP &empresa);

} // namespace dolvero::pos
