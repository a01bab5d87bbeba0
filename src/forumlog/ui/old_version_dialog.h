#pragma once

#include "app/ui/nuv_dialog.h"
#include "forumlog/old_version.h"

namespace nuv
{

class TextList;

// oldversion "旧バージョンからログを移行": forums with old logs; 変換 migrates the marked ones.
class OldversionDialog : public NuvDialog
{
    Q_OBJECT
public:
    OldversionDialog(AppContext &ctx, QWidget *parent);

private:
    void convert();

    OldVersionMigration m_model;
    TextList *m_list;
};

} // namespace nuv
