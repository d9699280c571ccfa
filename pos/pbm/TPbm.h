#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace dolvero::pos {

// A request that cannot be written as the programme's fixed-width file (a
// value too wide for its field, a quantity it cannot carry) or an exchange
// file that cannot be written or read: the text says which and why.
class ErroPbm : public std::runtime_error
{
public:
    explicit ErroPbm(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

enum class TStatusPbm { stIdlePbm, stArqResp, ValidaArqResp, stConfirmaAut, stConfirmaRec, stPre, stEstorno, stVinculado };
enum class TConvenio { VidaLink, Epharma };

// A product of the current request, as the order form adds it and the
// programme's answer to a pre-authorisation query completes it. Amounts are
// exact; VlrRepasse, PrFinal, IdMPreco and MRejeicao come from the answer.
struct ProdutoPbm
{
    QString CodBarras;
    QString Produto;
    QString CodTabela;
    QString CodCat;
    Quantity Qtd;
    Money VlrBase;
    Money VlrVda;
    Money PrFinal;
    Money PrCompra;
    Money VlrRepasse;
    QString IdMPreco;
    QString MRejeicao;
};

// The benefit-programme exchange through files: a fixed-width request file
// goes into the programme's outgoing folder (`Pathenvio`) and its answer,
// "Epharma.txt", is awaited in the incoming folder (`PathRec`). Both folders
// are given by the caller. Waiting polls every 800 ms through Wait::pause,
// `Aguarde` times; a test replaces the pause and answers between polls.
//
// Money goes out as its cents in 7 digits and a quantity as a whole number of
// 2 digits: a value that does not fit is refused with ErroPbm naming the
// product, never cut.
class TPbm : public QObject
{
    Q_OBJECT

public:
    static inline const QString ArquivoTroca = QStringLiteral("Epharma.txt");

    explicit TPbm(QObject *parent = nullptr);

    QString Pathenvio;
    QString PathRec;
    QString NrSoliti;
    QString CrmMedico;
    QString UfCrm;
    QString DataReceita; // "DD/MM/YYYY"
    QString CodigoConvenio;
    QString NumeroCartao;
    QString NuAutorizacao;
    QString NuNsu;
    QString NomePaciente;
    QString SaldoPaciente;
    QString VinculadoTXT;
    QString Mensagem;
    int Aguarde = 5;
    TConvenio TipoConvenio = TConvenio::VidaLink;
    // The agreement cache; "ConvEpharma.txt" in the program's folder unless
    // set.
    QString ArquivoConvenios;

    TStatusPbm Status() const { return status_; }
    void setStatus(TStatusPbm status);

    // The products of the current request.
    std::vector<ProdutoPbm> &Produtos() { return produtos_; }
    const std::vector<ProdutoPbm> &Produtos() const { return produtos_; }

    void CriarTmpProd();
    void AdicionaProduto(const QString &codBarras, const QString &produto, const QString &codTabela,
                         const QString &codCat, Quantity qtd, Money vlrBase, Money prCompra, Money vlrVda);

    // Deletes the exchange file from both folders.
    void ApagaArquivos();
    // Writes the request in a private temporary folder and copies it into
    // `Pathenvio` (an old request there is deleted first; a file that
    // appears meanwhile is not overwritten: ErroPbm).
    void GravaRequisicao(const QString &requisicao);
    // Waits for the answer: true when it came before the last poll and says
    // "OK"; a refusal leaves its text in `Mensagem`, a time-out clears it.
    bool AguardaResposta();

    bool Inicializa();
    bool Fechamento();
    QString ConsultaSaldo();
    bool PreAutorizacao();
    bool ConsultarPre();
    bool ConfirmaVenda(const QString &terminal, const QString &contador);
    // Fills the list with the agreement codes, from the cache when it was
    // made today, else asking the programme (Inicializa, Fechamento) and
    // writing the cache anew.
    void CarregaConvenios(QStringList &lista);

    // The request texts, as GravaRequisicao receives them (lines joined by
    // CR LF, with a final line end). NrSoliti is padded to 4 first.
    QString RequisicaoInicializa();
    QString RequisicaoFechamento();
    QString RequisicaoConsultaSaldo();
    QString RequisicaoPreAutorizacao();
    QString RequisicaoConsultarPre();
    QString RequisicaoConfirmaVenda(const QString &terminal, const QString &contador);

signals:
    void OnStatusChange(int status);

private:
    QString cabecalho(const QString &tipo);
    QStringList linhasResposta() const;

    TStatusPbm status_ = TStatusPbm::stIdlePbm;
    std::vector<ProdutoPbm> produtos_;
    QString primeiraLinha_;
};

} // namespace dolvero::pos
