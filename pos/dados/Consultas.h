#pragma once

#include "common/dados/DefinicaoConsulta.h"

// The checkout's datasets, described once each in Consultas.cpp. The sale
// screen and its forms share the data module's one of each (one screen at a
// time works on them); another window makes its own: dm.cria(consultas::X, *this).
namespace dolvero::pos::consultas {

extern const DefinicaoConsulta TBAuxVendas;          // the terminal's sale items (AUXVENDAS); :CAIXA
extern const DefinicaoConsulta TBAuxCartao;          // AUXCARTAO; :CAIXA
extern const DefinicaoConsulta TBAuxCheques;         // AUXCHEQUES; :CAIXA
extern const DefinicaoConsulta TBAuxParc;            // AUXPARCELAMENTO; :CAIXA
extern const DefinicaoConsulta TBAuxProd;            // AUXSELECIONAPRODUTO; :CAIXA
extern const DefinicaoConsulta TBSessaoCaixa;        // the open session of :TERMINAL
extern const DefinicaoConsulta TBPadrao;             // PADRAO: the company
extern const DefinicaoConsulta TBFuncionarios;       // the employees with their rights
extern const DefinicaoConsulta TBConvenios;          // CONVENIOS
extern const DefinicaoConsulta TBClientes;           // customers with their agreement; :PROCURA
extern const DefinicaoConsulta TBParcelas;           // a customer's open instalments; :CODIGO
extern const DefinicaoConsulta TBAuxFarmaciaPopular; // PREAUTORIZACAOFP
extern const DefinicaoConsulta TBKS_Aut;             // KSAUT, read
extern const DefinicaoConsulta TBCadKSAut;           // KSAUT, written
extern const DefinicaoConsulta DataServidor;         // the server's date and time
extern const DefinicaoConsulta QEXEC;                // free statements
extern const DefinicaoConsulta TBTemp;
extern const DefinicaoConsulta TBOnLine;

// The fiscal printer's layer.
extern const DefinicaoConsulta TBECF;                 // ECF's code of :NUMEROSERIE
extern const DefinicaoConsulta TBCadECF;              // the ECF row of :NUMEROSERIE, written
extern const DefinicaoConsulta TBAuxTotalizadores;    // AUXTOTALIZADORES of :NUMEROSERIE
extern const DefinicaoConsulta TBExtraiAliquotaCupom; // a coupon's rates; :NUMEROSERIE, :NUMEROCOO
extern const DefinicaoConsulta PAFMOV6;               // the insert of a PAF row R06
extern const DefinicaoConsulta PAFMOV2;               // R2 of :DATAMOVIMENTO, :NUMEROSERIE
extern const DefinicaoConsulta PAFMOV3;               // R3 of :DATAMOVIMENTO, :NUMEROSERIE, :TOTALIZADOR
extern const DefinicaoConsulta ProcRateiaDesconto;    // PROC_RATEIADESCONTO
extern const DefinicaoConsulta ProcCuponsCancelados;  // PROC_CUPONSCANCELADOS

// The benefit-programme sale of the sale screen.
extern const DefinicaoConsulta TBFPPesqSolicitacao; // PREAUTORIZACAOFP of :SOLICITACAO (request or authorisation)
extern const DefinicaoConsulta TBFPAuxVendas;       // the work row of :CAIXA, :CODIGOPRODUTO

} // namespace dolvero::pos::consultas

namespace dolvero::pos::colunas::TBFPPesqSolicitacao {
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna QuantidadeIntegral{u"QUANTIDADEINTEGRAL"};
inline constexpr Coluna ValorUnitarioPaciente{u"VALORUNITARIOPACIENTE"};
inline constexpr Coluna ValorUnitarioGoverno{u"VALORUNITARIOGOVERNO"};
} // namespace dolvero::pos::colunas::TBFPPesqSolicitacao
