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
extern const DefinicaoConsulta TBConfigNota;        // CONFIGURACAONOTASFISCAIS; search DESCRICAO
extern const DefinicaoConsulta TBAuxCadNota;        // AUXCADASTRANOTA; :CAIXA
extern const DefinicaoConsulta TBAuxNota;           // AUXDADOSNOTA; :CAIXA
extern const DefinicaoConsulta TBAltNota;           // NOTASENTRADASESAIDAS; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta TBValidacao;         // VALIDACAOANVISA, by DATA, HORA
extern const DefinicaoConsulta DataServidor;        // the server's date (DATA)
extern const DefinicaoConsulta QExec;               // a free statement
extern const DefinicaoConsulta NumRegistro;         // a free statement

// Every definition above.
const std::vector<const DefinicaoConsulta *> &doModulo();

} // namespace dolvero::retaguarda::consultas
