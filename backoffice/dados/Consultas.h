#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The back office's datasets, described once each in Consultas.cpp (the
// selection, the search, the table, key and generator, the record rules). A
// window makes its own from one: dm.cria(consultas::TBSecao, *this), or the
// register form from its definition. Only the .cpp files that make datasets
// include this header.
namespace dolvero::retaguarda::consultas {

extern const DefinicaoConsulta TBFuncionarios;      // FUNCIONARIOS; search NOME
extern const DefinicaoConsulta TBPadrao;            // PADRAO: the company
extern const DefinicaoConsulta TBKSAut;             // KSAUT: the terminals
extern const DefinicaoConsulta TBECF;               // ECF, its first row
extern const DefinicaoConsulta TBAuxParc;           // AUXPARCELAMENTO; :CAIXA
extern const DefinicaoConsulta TBSessaoCaixa;       // SESSAOCAIXA
extern const DefinicaoConsulta TBInvInicial;        // INVENTARIOINICIAL join PRODUTOS left join LABORATORIOS
extern const DefinicaoConsulta TBAuxEtiq;           // AUXETIQUETAPRODUTOS; :CAIXA
extern const DefinicaoConsulta TBConfigNota;        // CONFIGURACAONOTASFISCAIS; search DESCRICAO
extern const DefinicaoConsulta TBAuxCadNota;        // AUXCADASTRANOTA; :CAIXA
extern const DefinicaoConsulta TBAuxNota;           // AUXDADOSNOTA; :CAIXA
extern const DefinicaoConsulta TBAltNota;           // NOTASENTRADASESAIDAS; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta TBValidacao;         // VALIDACAOANVISA, by DATA, HORA
extern const DefinicaoConsulta TBFPVendas;          // VENDASFARMACIAPOPULAR; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta TBFPIVendas;         // ITENSVENDAFARMACIAPOPULAR with SALDO; :CODIGOVENDA
extern const DefinicaoConsulta QAuxCompras;         // the product analysis: prices, stock, purchases and sales
extern const DefinicaoConsulta QPesqEtiqueta;       // products for labels; :PRODUTO
extern const DefinicaoConsulta QNotasEtiqueta;      // invoices for labels; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta QItensNotaEtiqueta;  // the products of an invoice for labels; :SEQUENCIAL
extern const DefinicaoConsulta QImpEtiquetas;       // the labels of a terminal to print; :CAIXA
extern const DefinicaoConsulta QExpProdutos;        // products changed since :DATAULTIMAALTERACAO, to export
extern const DefinicaoConsulta QExpLaboratorios;    // laboratories changed since :DATAULTIMAALTERACAO
extern const DefinicaoConsulta QExpSecao;           // classes changed since :DATAULTIMAALTERACAO
extern const DefinicaoConsulta QExpSubsecao;        // subclasses changed since :DATAULTIMAALTERACAO
extern const DefinicaoConsulta DataServidor;        // the server's date (DATA)
extern const DefinicaoConsulta QExec;               // a free statement
extern const DefinicaoConsulta NumRegistro;         // a free statement

// Every definition above.
const std::vector<const DefinicaoConsulta *> &doModulo();

} // namespace dolvero::retaguarda::consultas
