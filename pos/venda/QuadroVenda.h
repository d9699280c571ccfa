#pragma once

#include "common/configuracao/IniFile.h"
#include "common/dinheiro/Money.h"

#include <QDate>
#include <QString>

namespace dolvero::pos {

// The sale blackboard: the keys of section Dolvero of dolvero.ini through
// which the forms of a sale hand the customer, the payment plan and the
// delivery data to each other and to the sale screen. Every read and write
// opens the file, reads or writes the key and closes it, so what one form
// wrote is on disk before the next one reads it. The connection, device and
// option keys of the same file are not touched here.
class QuadroVenda
{
public:
    // A key: its name and the value it holds between sales.
    template <class T>
    struct Chave
    {
        QString nome;
        T zerado;
    };
    using ChaveTexto = Chave<QString>;
    using ChaveInteiro = Chave<int>;
    using ChaveDecimal = Chave<Money>;
    using ChaveLogica = Chave<bool>;
    using ChaveData = Chave<QDate>;

    static const ChaveTexto StatusVenda;          // "Vista", "Prazo", "Recebimento", "RecebimentoConvênio"
    static const ChaveInteiro NumeroCliente;
    static const ChaveTexto NomeCliente;
    static const ChaveTexto EnderecoCliente;
    static const ChaveTexto DocCliente;
    static const ChaveInteiro VendaPersonalizada; // FORMASPAGAMENTO code of the custom plan
    static const ChaveInteiro NumeroParcelas;
    static const ChaveDecimal Entrada;
    static const ChaveDecimal ValorDinheiro;
    static const ChaveDecimal ValorDesconto;      // negative for a discount
    static const ChaveDecimal ValorPagamento;
    static const ChaveTexto PagamentoSeletivo;    // "S"/"N"
    static const ChaveInteiro RemessaConvenio;
    static const ChaveLogica RecebimentoBaixado;
    static const ChaveInteiro NumeroPreVenda;
    static const ChaveTexto NomeEntrega;
    static const ChaveTexto TelefoneEntrega;
    static const ChaveTexto EnderecoEntrega;
    static const ChaveTexto BairroEntrega;
    static const ChaveTexto CidadeEntrega;
    static const ChaveInteiro SetorEntrega;
    static const ChaveDecimal TrocoEntrega;       // what the customer pays the delivery with
    static const ChaveLogica FarmaciaPopular;
    static const ChaveTexto FPPreautorizacao;
    static const ChaveInteiro FPSolicitacao;
    static const ChaveDecimal FPTotalPaciente;
    static const ChaveDecimal FPTotalGoverno;
    static const ChaveData FPDataPrescricao;
    static const ChaveTexto FPCRM;
    static const ChaveTexto FPEstadoCRM;
    static const ChaveTexto TipoPagamentoCupom1;
    static const ChaveTexto TipoPagamentoCupom2;
    static const ChaveTexto TipoPagamentoCupom3;
    static const ChaveLogica EfetuouPagamentoDinheiro;
    static const ChaveLogica EfetuouPagamentoCheque;
    static const ChaveLogica EfetuouPagamentoCartao;
    static const ChaveLogica EfetuouPagamentoCrediario;
    static const ChaveLogica EfetuouPagamentoFP;

    // dolvero.ini in the program's folder.
    explicit QuadroVenda(const QString &pastaPrograma);

    // A key's value; a missing key (or one that does not parse) gives the
    // default, which is the key's value between sales unless given.
    template <class T>
    T le(const Chave<T> &chave) const
    {
        return le(chave, chave.zerado);
    }
    QString le(const ChaveTexto &chave, const QString &padrao) const;
    int le(const ChaveInteiro &chave, int padrao) const;
    Money le(const ChaveDecimal &chave, Money padrao) const;
    bool le(const ChaveLogica &chave, bool padrao) const;
    QDate le(const ChaveData &chave, const QDate &padrao) const;

    template <class T>
    bool existe(const Chave<T> &chave) const
    {
        return existe(chave.nome);
    }

    // Writes raise IniFileError when the file cannot be written or the text
    // holds a character it cannot hold.
    void grava(const ChaveTexto &chave, const QString &valor);
    void grava(const ChaveInteiro &chave, int valor);
    void grava(const ChaveDecimal &chave, Money valor);
    void grava(const ChaveLogica &chave, bool valor);
    void grava(const ChaveData &chave, const QDate &valor);

    // Every key back to its value between sales, in one rewrite of the file
    // and in the order the program has always written them.
    void zera();

private:
    bool existe(const QString &nome) const;

    IniFile ini_;
};

} // namespace dolvero::pos
