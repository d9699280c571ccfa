/*
 * Holds the messages exchanged to authorise, confirm, receive, search and reverse medicine sales.
 * Each campos pairs an element name with a pointer to a member and touches no object, so one list
 * serves a visitor that reads a const object and one that fills a mutable one. An authorisation
 * request has no nuAutorizacao; its answer brings one, and the confirmation, receipt and reversal
 * requests each have a field for it. Nothing here validates or computes: the structs hold whatever
 * the caller or the reader puts in them.
 */
#pragma once

// The data-transfer classes of the Farmácia Popular web service, as values:
// each owns its members (texts, quantities, amounts, date-times and the lists
// of its lines), so a request or an answer is copied, compared and freed like
// any value.
//
// Each class lists its elements once, in `campos`, in the order the messages
// carry them; the SOAP writer and reader of ServicoSolicitacaoWS walk that
// list. The element types: QString is xsd:string; QuantidadeFP and Money are
// xsd:double on the wire (decimal text, four decimals here); qint32 is
// xsd:int; an optional QDateTime is xsd:dateTime (empty: nil); a list is a
// SOAP array of the line class.

#include "common/farmaciapopular/QuantidadeFP.h"
#include "common/dinheiro/Money.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace dolvero::farmaciapopular {

using DataHora = std::optional<QDateTime>;

// One medicine line.
struct MedicamentoDTO
{
    // The class name as text, which template code reaches as T::Tipo. It is a separate literal, so
    // renaming the struct leaves it unchanged and the two must be kept in step by hand.
    static constexpr const char *Tipo = "MedicamentoDTO";
    // Only the classes that travel as lines of a list have this second name, the one for the array
    // around them.
    static constexpr const char *TipoLista = "ArrayOfMedicamentoDTO";

    QString coCodigoBarra; // the product's code: bar code of the package
    QString dsUnidApresentacao;
    QString inAutorizacaoEstorno; // per-line answer of a reversal
    QString inAutorizacaoMedicamento;
    // The five quantities are separate members with no rule between them here: setting one never
    // adjusts another.
    QuantidadeFP qtAutorizada;
    QuantidadeFP qtDevolvida; // quantity returned, in units of the medicine
    QuantidadeFP qtEstornada; // quantity that the service reversed, in units
    QuantidadeFP qtPrescrita;
    QuantidadeFP qtSolicitada;
    QString statusTransacao;
    // Money counts ten-thousandths, so R$ 12,50 is held as 125000 and four decimals on the wire
    // lose nothing.
    Money vlPrecoSubsidiadoMS;
    Money vlPrecoSubsidiadoPaciente;
    // The PosEstorno amounts stand beside the earlier ones and do not replace them, so a line can
    // hold both sets. This name starts with "vl" while the two other PosEstorno names start with
    // "vlr"; the same spelling is in the literals of campos, so evening them out would change the
    // element names.
    Money vlPrecoSubsidiadoPacientePosEstorno;
    Money vlPrecoVenda;
    Money vlrSubsidiadoMSPosEstorno;
    Money vlrTotalVendaPosEstorno;

    // Compares every member, also one that campos does not list. In the messages that hold lines,
    // the vectors compare in order: the same medicines in another sequence are not equal.
    bool operator==(const MedicamentoDTO &) const = default;

    // The visitor is called as an lvalue once per element, so one object can carry its state, such
    // as a position, from the first call to the last. A member left out of this list still
    // compiles but is never visited. The same line class serves requests and answers, so a walk
    // over a request also meets the answer members, at whatever value they hold.
    template <class V>
    static void campos(V &&v)
    {
        v("coCodigoBarra", &MedicamentoDTO::coCodigoBarra);
        v("dsUnidApresentacao", &MedicamentoDTO::dsUnidApresentacao);
        v("inAutorizacaoEstorno", &MedicamentoDTO::inAutorizacaoEstorno);
        v("inAutorizacaoMedicamento", &MedicamentoDTO::inAutorizacaoMedicamento);
        v("qtAutorizada", &MedicamentoDTO::qtAutorizada);
        v("qtDevolvida", &MedicamentoDTO::qtDevolvida);
        v("qtEstornada", &MedicamentoDTO::qtEstornada);
        v("qtPrescrita", &MedicamentoDTO::qtPrescrita);
        v("qtSolicitada", &MedicamentoDTO::qtSolicitada);
        v("statusTransacao", &MedicamentoDTO::statusTransacao);
        v("vlPrecoSubsidiadoMS", &MedicamentoDTO::vlPrecoSubsidiadoMS);
        v("vlPrecoSubsidiadoPaciente", &MedicamentoDTO::vlPrecoSubsidiadoPaciente);
        v("vlPrecoSubsidiadoPacientePosEstorno", &MedicamentoDTO::vlPrecoSubsidiadoPacientePosEstorno);
        v("vlPrecoVenda", &MedicamentoDTO::vlPrecoVenda);
        v("vlrSubsidiadoMSPosEstorno", &MedicamentoDTO::vlrSubsidiadoMSPosEstorno);
        v("vlrTotalVendaPosEstorno", &MedicamentoDTO::vlrTotalVendaPosEstorno);
    }
};

using ArrayOfMedicamentoDTO = std::vector<MedicamentoDTO>;

// Credentials of the pharmacy and of its salesperson.
struct UsuarioDTO
{
    static constexpr const char *Tipo = "UsuarioDTO";

    // Both passwords come before both user names. All four members are QString, so a positional
    // initialiser in another order compiles and puts the values in the wrong elements.
    QString senhaFarmacia;
    QString senhaVendedor;
    QString usuarioFarmacia;
    QString usuarioVendedor;

    bool operator==(const UsuarioDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("senhaFarmacia", &UsuarioDTO::senhaFarmacia);
        v("senhaVendedor", &UsuarioDTO::senhaVendedor);
        v("usuarioFarmacia", &UsuarioDTO::usuarioFarmacia);
        v("usuarioVendedor", &UsuarioDTO::usuarioVendedor);
    }
};

// The credentials argument (in1) of every operation.
struct UsuarioFarmaciaDTO : UsuarioDTO
{
    // Hides the Tipo of the base class, so the same four elements go under this name. Code that
    // sees the object as a UsuarioDTO gets the base name instead.
    static constexpr const char *Tipo = "UsuarioFarmaciaDTO";

    // With no members of its own, the comparison comes down to the UsuarioDTO part. The campos
    // list is inherited too; its pointers are to members of UsuarioDTO and also apply to an object
    // of this class.
    bool operator==(const UsuarioFarmaciaDTO &) const = default;
};

// Authorisation request.
struct SolicitacaoDTO
{
    static constexpr const char *Tipo = "SolicitacaoDTO";

    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    // This member is in the answer AutorizacaoDTO as well, which lets a caller match the two
    // before any nuAutorizacao exists.
    QString coSolicitacaoFarmacia;
    QString dnaEstacao;
    // Leave the optional empty for no date. An optional that holds an invalid QDateTime still
    // counts as having a value, so a test of the optional alone does not catch it.
    DataHora dtEmissaoReceita;
    QString nuCnpj;
    QString nuCpf;
    QString nuCrm;
    QString sgUfCrm;

    bool operator==(const SolicitacaoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &SolicitacaoDTO::arrMedicamentoDTO);
        v("coSolicitacaoFarmacia", &SolicitacaoDTO::coSolicitacaoFarmacia);
        v("dnaEstacao", &SolicitacaoDTO::dnaEstacao);
        v("dtEmissaoReceita", &SolicitacaoDTO::dtEmissaoReceita);
        v("nuCnpj", &SolicitacaoDTO::nuCnpj);
        v("nuCpf", &SolicitacaoDTO::nuCpf);
        v("nuCrm", &SolicitacaoDTO::nuCrm);
        v("sgUfCrm", &SolicitacaoDTO::sgUfCrm);
    }
};

// Answer to an authorisation request.
struct AutorizacaoDTO
{
    static constexpr const char *Tipo = "AutorizacaoDTO";

    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    QString coSolicitacaoFarmacia;
    // The error text has no single name across the answers: it is descMensagemErro here and
    // mensagemRetorno in the receipt and search answers, so shared error handling has to know each
    // class.
    QString descMensagemErro;
    QString inAutorizacaoSolicitacao;
    QString noPessoa;
    QString nuAutorizacao;

    bool operator==(const AutorizacaoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &AutorizacaoDTO::arrMedicamentoDTO);
        v("coSolicitacaoFarmacia", &AutorizacaoDTO::coSolicitacaoFarmacia);
        v("descMensagemErro", &AutorizacaoDTO::descMensagemErro);
        v("inAutorizacaoSolicitacao", &AutorizacaoDTO::inAutorizacaoSolicitacao);
        v("noPessoa", &AutorizacaoDTO::noPessoa);
        v("nuAutorizacao", &AutorizacaoDTO::nuAutorizacao);
    }
};

// Confirmation of an authorisation.
struct ConfirmacaoDTO
{
    static constexpr const char *Tipo = "ConfirmacaoDTO";

    // Unlike the other requests about a sale, this one has no medicine lines; it refers to the
    // authorisation by number, and the lines come back in ConfirmacaoAutorizacaoDTO.
    QString coSolicitacaoFarmacia;
    QString descMensagem;
    QString nuAutorizacao;
    QString nuCupomFiscal;

    bool operator==(const ConfirmacaoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("coSolicitacaoFarmacia", &ConfirmacaoDTO::coSolicitacaoFarmacia);
        v("descMensagem", &ConfirmacaoDTO::descMensagem);
        v("nuAutorizacao", &ConfirmacaoDTO::nuAutorizacao);
        v("nuCupomFiscal", &ConfirmacaoDTO::nuCupomFiscal);
    }
};

// Answer to a confirmation.
struct ConfirmacaoAutorizacaoDTO
{
    static constexpr const char *Tipo = "ConfirmacaoAutorizacaoDTO";

    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    QString coSolicitacaoFarmacia;
    QString descMensagemErro;
    QString inAutorizacaoSolicitacao;
    QString noPessoa;
    QString nuAutorizacao;
    QString nuCupomFiscal;
    // The members before nuCupomFiscal repeat those of AutorizacaoDTO, but the classes are
    // unrelated types, so a change to one has to be carried to the other by hand.
    QString statusConfirmacao;

    bool operator==(const ConfirmacaoAutorizacaoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &ConfirmacaoAutorizacaoDTO::arrMedicamentoDTO);
        v("coSolicitacaoFarmacia", &ConfirmacaoAutorizacaoDTO::coSolicitacaoFarmacia);
        v("descMensagemErro", &ConfirmacaoAutorizacaoDTO::descMensagemErro);
        v("inAutorizacaoSolicitacao", &ConfirmacaoAutorizacaoDTO::inAutorizacaoSolicitacao);
        v("noPessoa", &ConfirmacaoAutorizacaoDTO::noPessoa);
        v("nuAutorizacao", &ConfirmacaoAutorizacaoDTO::nuAutorizacao);
        v("nuCupomFiscal", &ConfirmacaoAutorizacaoDTO::nuCupomFiscal);
        v("statusConfirmacao", &ConfirmacaoAutorizacaoDTO::statusConfirmacao);
    }
};

// Receipt of the medicines.
struct RecebimentoDTO
{
    static constexpr const char *Tipo = "RecebimentoDTO";

    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    // The answer ConfirmacaoRecebimentoDTO has this member too, so the two can be paired by it.
    QString nuAutorizacao;
    QString nuCupomFiscal;

    bool operator==(const RecebimentoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &RecebimentoDTO::arrMedicamentoDTO);
        v("nuAutorizacao", &RecebimentoDTO::nuAutorizacao);
        v("nuCupomFiscal", &RecebimentoDTO::nuCupomFiscal);
    }
};

// Answer to a receipt.
struct ConfirmacaoRecebimentoDTO
{
    static constexpr const char *Tipo = "ConfirmacaoRecebimentoDTO";

    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    QString codigoRetorno;
    // The receipt request calls its coupon member nuCupomFiscal; the differing name here has to
    // stay as the element is named.
    QString cupomVinculado;
    QString mensagemRetorno;
    QString nuAutorizacao;
    QString statusRecebimento;

    bool operator==(const ConfirmacaoRecebimentoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &ConfirmacaoRecebimentoDTO::arrMedicamentoDTO);
        v("codigoRetorno", &ConfirmacaoRecebimentoDTO::codigoRetorno);
        v("cupomVinculado", &ConfirmacaoRecebimentoDTO::cupomVinculado);
        v("mensagemRetorno", &ConfirmacaoRecebimentoDTO::mensagemRetorno);
        v("nuAutorizacao", &ConfirmacaoRecebimentoDTO::nuAutorizacao);
        v("statusRecebimento", &ConfirmacaoRecebimentoDTO::statusRecebimento);
    }
};

// Search of authorisations.
struct PesquisaDTO
{
    static constexpr const char *Tipo = "PesquisaDTO";

    // The end of the period comes before its start, here and in RetornoPesquisaDTO. Both have the
    // same type, so a positional initialiser that gives the start first compiles and swaps them.
    DataHora dataFim;
    DataHora dataInicio;
    QString nuCnpj;
    QString nuCnpjMatriz;
    // Without the initialiser a plain local PesquisaDTO would hold an indeterminate number. A
    // caller that sets nothing gets 0.
    qint32 numeroPagina = 0;
    QString statusTransacao;

    bool operator==(const PesquisaDTO &) const = default;

    // A visitor for this class must also accept a pointer to a qint32 member, or the template
    // fails to compile when it is used.
    template <class V>
    static void campos(V &&v)
    {
        v("dataFim", &PesquisaDTO::dataFim);
        v("dataInicio", &PesquisaDTO::dataInicio);
        v("nuCnpj", &PesquisaDTO::nuCnpj);
        v("nuCnpjMatriz", &PesquisaDTO::nuCnpjMatriz);
        v("numeroPagina", &PesquisaDTO::numeroPagina);
        v("statusTransacao", &PesquisaDTO::statusTransacao);
    }
};

// One authorisation found.
struct ItemPesquisaDTO
{
    static constexpr const char *Tipo = "ItemPesquisaDTO";
    static constexpr const char *TipoLista = "ArrayOfItemPesquisaDTO";

    // Each item found has its own medicine lines, so a search answer nests two lists: items, then
    // medicines. A visitor that handles lists has to work recursively.
    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    QString coSolicitacaoFarmacia;
    // The three dates are independent optionals; test each one before reading it.
    DataHora dtAutorizacao;
    DataHora dtRecebimento;
    DataHora dtSolicitacao;
    QString nuAutorizacao;
    QString nuCpf;
    QString nuCrm;
    QString nuCupomFiscal;
    QString sgUfCrm;

    bool operator==(const ItemPesquisaDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &ItemPesquisaDTO::arrMedicamentoDTO);
        v("coSolicitacaoFarmacia", &ItemPesquisaDTO::coSolicitacaoFarmacia);
        v("dtAutorizacao", &ItemPesquisaDTO::dtAutorizacao);
        v("dtRecebimento", &ItemPesquisaDTO::dtRecebimento);
        v("dtSolicitacao", &ItemPesquisaDTO::dtSolicitacao);
        v("nuAutorizacao", &ItemPesquisaDTO::nuAutorizacao);
        v("nuCpf", &ItemPesquisaDTO::nuCpf);
        v("nuCrm", &ItemPesquisaDTO::nuCrm);
        v("nuCupomFiscal", &ItemPesquisaDTO::nuCupomFiscal);
        v("sgUfCrm", &ItemPesquisaDTO::sgUfCrm);
    }
};

using ArrayOfItemPesquisaDTO = std::vector<ItemPesquisaDTO>;

// Answer to a search.
struct RetornoPesquisaDTO
{
    static constexpr const char *Tipo = "RetornoPesquisaDTO";

    // ItemPesquisaDTO is defined above because the defaulted comparison and the walk need the
    // complete line type.
    ArrayOfItemPesquisaDTO arrItemPesquisaDTO;
    QString codigoRetorno;
    DataHora dataFim;
    DataHora dataInicio;
    QString mensagemRetorno;
    QString nuCnpj;
    QString nuCnpjMatriz;
    // All six members of PesquisaDTO appear again in this answer. The page and total counts start
    // at 0, so a 0 can also mean that nothing was ever stored there.
    qint32 numeroPagina = 0;
    qint32 quantidadePaginas = 0;
    QString statusTransacao;
    qint32 totalTransacoes = 0;
    qint32 totalTransacoesPagina = 0;

    bool operator==(const RetornoPesquisaDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrItemPesquisaDTO", &RetornoPesquisaDTO::arrItemPesquisaDTO);
        v("codigoRetorno", &RetornoPesquisaDTO::codigoRetorno);
        v("dataFim", &RetornoPesquisaDTO::dataFim);
        v("dataInicio", &RetornoPesquisaDTO::dataInicio);
        v("mensagemRetorno", &RetornoPesquisaDTO::mensagemRetorno);
        v("nuCnpj", &RetornoPesquisaDTO::nuCnpj);
        v("nuCnpjMatriz", &RetornoPesquisaDTO::nuCnpjMatriz);
        v("numeroPagina", &RetornoPesquisaDTO::numeroPagina);
        v("quantidadePaginas", &RetornoPesquisaDTO::quantidadePaginas);
        v("statusTransacao", &RetornoPesquisaDTO::statusTransacao);
        v("totalTransacoes", &RetornoPesquisaDTO::totalTransacoes);
        v("totalTransacoesPagina", &RetornoPesquisaDTO::totalTransacoesPagina);
    }
};

// Reversal request.
struct EstornoDTO
{
    static constexpr const char *Tipo = "EstornoDTO";

    // These are full MedicamentoDTO lines, where qtDevolvida holds the quantity returned;
    // qtEstornada is the service's side of the same line.
    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    QString nuAutorizacao;
    QString nuCnpj;

    bool operator==(const EstornoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &EstornoDTO::arrMedicamentoDTO);
        v("nuAutorizacao", &EstornoDTO::nuAutorizacao);
        v("nuCnpj", &EstornoDTO::nuCnpj);
    }
};

// Answer to a reversal.
struct ConfirmacaoEstornoDTO
{
    static constexpr const char *Tipo = "ConfirmacaoEstornoDTO";

    ArrayOfMedicamentoDTO arrMedicamentoDTO;
    QString descMensagemErro;
    QString inSituacaoEstorno;
    // This answer has no nuAutorizacao, so the caller must remember which authorisation its
    // EstornoDTO named in order to tie the two together.
    QString nuEstorno;

    bool operator==(const ConfirmacaoEstornoDTO &) const = default;

    template <class V>
    static void campos(V &&v)
    {
        v("arrMedicamentoDTO", &ConfirmacaoEstornoDTO::arrMedicamentoDTO);
        v("descMensagemErro", &ConfirmacaoEstornoDTO::descMensagemErro);
        v("inSituacaoEstorno", &ConfirmacaoEstornoDTO::inSituacaoEstorno);
        v("nuEstorno", &ConfirmacaoEstornoDTO::nuEstorno);
    }
};

} // namespace dolvero::farmaciapopular
