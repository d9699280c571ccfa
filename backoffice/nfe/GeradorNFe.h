#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace dolvero::retaguarda {

// The NF-e document of layout 4.00 written from a note's rows, amounts from
// Money and Quantity (never double), always for the homologation environment
// (tpAmb 2). The note is written unsigned: AssinaturaXml signs its infNFe.

// The shop issuing the note (PADRAO), texts as stored.
struct EmitenteNFe
{
    QString cnpj; // as stored; only its letters and digits are written
    QString inscricaoEstadual;
    QString razaoSocial;
    QString fantasia;
    QString telefone;
    QString cep;
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    qint64 codigoMunicipio = 0;
    QString cidade;
    QString uf;
};

struct ItemEmissaoNFe
{
    int item = 0;
    QString codigo;
    QString produto;
    QString ncm;
    int cfop = 0;
    QString unidade;
    Quantity quantidade;
    Money precoCusto;
    Money subtotal;
    Money desconto;
    Money total;
    Money seguro;
    Money frete;
    Money outros;
    Money aliquota;
    Money reducao; // BASECALCULO: the percentage the ICMS base is reduced by
    Money bc;
    Money icms;
    QString cst;
    QString lote;
    std::optional<QDate> loteFabricacao;
    std::optional<QDate> loteValidade;
};

struct NotaEmissaoNFe
{
    QString naturezaOperacao; // the invoice type's description, "VENDA AO CONSUMIDOR" when blank
    QString serie;            // SERIENOTAFISCAL; 0 when not a number
    qint64 numero = 0;
    int codigoNumerico = 0; // cNF, 0 to 99999998
    QDate dataEmissao;      // DATAEMISSAO
    QDate dataSaida;        // DATA
    QDateTime momentoNumeracao; // the time and offset of dhEmi and dhSaiEnt
    QString natureza;           // 'E' entry, else exit
    QString tipoVenda;          // 'P' term, else cash
    QString finalidade;         // 'C', 'A', else normal
    QString enquadramento;      // 'N' regime normal, 'S' Simples, 'R' Simples with excess
    // The recipient.
    QString cpfCnpj; // as stored, with its punctuation
    QString nome;
    QString inscricaoEstadual;
    QString endereco;
    QString numeroEndereco;
    QString complemento;
    QString bairro;
    QString codigoMunicipio;
    QString cidade;
    QString uf;
    QString cep;
    QString telefone;
    QString email;
    // Totals.
    Money baseCalculoIcms;
    Money valorIcms;
    Money totalGeral;
    Money frete;
    Money seguro;
    Money outros;
    std::optional<int> tipoFrete;
    QString informacoesAdicionais;
    std::vector<ItemEmissaoNFe> itens;
};

// The IBGE code of the state ("SP" gives 35); 0 for an unknown one.
int codigoUF(const QString &uf);

// The key's check digit over its first 43 characters: modulus 11, weights 2
// to 9 from the right, each character counted as its code less 48; a rest
// of 0 or 1 gives 0.
int digitoChaveNFe(const QString &chave43);

// The 44 characters of the key: cUF, AAMM, the issuer's CNPJ in 14
// characters, mod 55, serie, nNF, tpEmis 1, cNF, cDV.
QString chaveNFe(int cUF, const QDate &emissao, const QString &cnpj, int serie, qint64 numero, int codigoNumerico);

// The CSOSN or CST of the item's ICMS group by the issuer's regime (CRT) and
// the recipient (a CPF or not).
QString codigoTributacaoNFe(int crt, const QString &cst, bool destinatarioCpf);

// The characters of a CPF or CNPJ as ExtraiDocumento keeps them (digits and
// capital letters); 11 of them are a CPF.
QString documentoNFe(const QString &cpfCnpj);

// What the NF-e of the note is: its key and its unsigned XML (the NFe
// element with the namespace of the layout, infNFe of Id "NFe" + key).
struct DocumentoNFe
{
    QString chave;
    QByteArray xml;
};
DocumentoNFe geraNFe(const EmitenteNFe &emitente, const NotaEmissaoNFe &nota);

} // namespace dolvero::retaguarda
