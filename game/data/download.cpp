/*
 * Runs web downloads one frame at a time and decides which waiting one starts next. A plain Start
 * hands the download to the manager's main queue; the manager picks a queue, the queue picks a
 * download, subscribes to its events and calls Start(true), which sends the request and runs a
 * coroutine on the manager. The end of a download travels back through those events to the queue
 * and then to the manager, which starts another. Handlers may cancel or dispose a download at
 * nearly any step, so state flags are set before events are raised and checked again after them.
 */
#include "game/data/download.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/time.h"

namespace game {

// [SECTION] Download

const std::vector<std::string>& Download::Protocols() {
  static const std::vector<std::string> protocols{"http", "https", "file", "ftp", "jar"};
  return protocols;
}

Download::Download(std::string uri, PriorityType priority) {
  // An empty address leaves uri_ empty, so a later Start(true) stops at the IsValidUri check.
  // Being called from a constructor, Initialize resolves to this class's version, not an override.
  if (!uri.empty())
    Initialize(std::move(uri), priority);
  else
    engine::Debug::LogError("Download: Empty url");
}

Download::~Download() {
  Dispose();
}

void Download::Initialize(std::string uri, PriorityType priority) {
  uri_ = std::move(uri);
  priority_ = priority;
}

float Download::Progress() const {
  // With no request, only isDone_ decides the value. A request that is done counts as 1 without a
  // look at its error.
  if (!request_) return isDone_ ? 1.0f : 0.0f;
  return request_->isDone() ? 1.0f : request_->downloadProgress();
}

std::string Download::Error() const {
  return request_ ? request_->error() : std::string();
}

const engine::HeaderMap* Download::ResponseHeaders() const {
  return request_ ? &request_->GetResponseHeaders() : nullptr;
}

std::string Download::Bytes() const {
  return request_ && request_->downloadHandler() ? request_->downloadHandler()->text()
                                                 : std::string();
}

std::uint64_t Download::Size() const {
  return request_ ? request_->downloadedBytes() : 0;
}

bool Download::IsValidUri() const {
  auto at = uri_.find("://");
  if (uri_.empty() || at == std::string::npos) return false;
  std::string scheme = uri_.substr(0, at);
  const auto& p = Protocols();
  return std::find(p.begin(), p.end(), scheme) != p.end();
}

bool Download::CheckTimeout() const {
  // A time-out of 0 means no limit. The limit itself still passes: with 5 seconds, 5.0 is accepted
  // and 5.02 is not.
  return timeout_ == 0 || currentTime_ <= static_cast<float>(timeout_);
}

bool Download::IsDownloading() const {
  return CheckTimeout() && request_ && !request_->isDone();
}

void Download::Start(bool skipQueue) {
  if (!skipQueue) {
    // The queue needs shared ownership, so a download on the stack or in a unique_ptr gets no
    // further than this check.
    auto self = weak_from_this().lock();
    if (!self) {
      engine::Debug::LogError("Download: make downloads with std::make_shared to queue them");
      return;
    }
    DownloadManager::Instance().AddDownload(std::move(self));
    return;
  }
  // Set before the init handlers run, so that PendingDownloads no longer offers this download if a
  // handler triggers scheduling.
  started_ = true;
  DownloadInit();
  // An init handler may have cancelled the download, in which case no request may be built.
  if (disposed_) return;
  if (!IsValidUri()) {
    engine::Debug::LogError("Could not build the web request instance, is not a valid URI: '" +
                            uri_ + "'");
    // An invalid address ends through OnCompleted, not OnError; IsDone() stays false, which is how
    // a handler tells it from success.
    finished_ = true;
    if (!OnCompleted.Empty()) OnCompleted.Raise(this);
    return;
  }
  BuildRequest();
  StartDownload();
}

void Download::BuildRequest() {
  // An override may leave request_ null: Run then skips its loop and reports success without a
  // transfer.
  request_ = engine::WebRequest::Get(Url());
}

void Download::StartDownload() {
  isDone_ = false;
  finished_ = false;
  currentTime_ = 0.0f;
  if (request_ && !request_->isSent()) request_->SendWebRequest();
  DownloadManager& host = DownloadManager::Instance();
  // Kept so that Dispose can reach the manager without calling Instance(), which might create a
  // new one.
  host_ = engine::Ref<DownloadManager>(&host);
  routine_ = host.StartCoroutine(Run());
}

engine::Routine Download::Run() {
  // Keeps a shared download alive until its routine ends, even when every caller let go.
  auto self = weak_from_this().lock();
  // Waiting first keeps progress and end events out of the Start call and lets StartDownload store
  // routine_ before it is cleared below.
  co_await engine::NextFrame{};
  if (disposed_) co_return;
  PreprocessDownload();
  while (!disposed_ && IsDownloading()) {
    DownloadProgress();
    if (disposed_) co_return;
    co_await engine::NextFrame{};
    currentTime_ += engine::Time::deltaTime();
  }
  // Cleared before the final events, so a handler that calls Dispose does not try to stop the
  // coroutine it is running in.
  routine_ = {};
  if (disposed_) co_return;
  finished_ = true;
  // Tested before success: a transfer that completes in the same frame in which the limit is
  // passed still counts as timed out.
  if (timeout_ > 0 && currentTime_ > static_cast<float>(timeout_)) {
    // A timed-out transfer is stopped, not left running unseen.
    if (request_) request_->Abort();
    DownloadError();
    co_return;
  }
  DownloadProgress();
  if (disposed_) co_return;
  if (!request_ || request_->error().empty()) {
    // Set before the event so that completion handlers already see IsDone() as true.
    isDone_ = true;
    DownloadCompleted();
  } else {
    DownloadError();
  }
}

void Download::DownloadInit() {
  if (!OnInit.Empty()) OnInit.Raise(this);
}
void Download::DownloadCancel() {
  if (!OnCancel.Empty()) OnCancel.Raise(this);
}
void Download::DownloadProgress() {
  if (!OnProgress.Empty()) OnProgress.Raise(this, Progress());
}
void Download::DownloadCompleted() {
  if (!OnCompleted.Empty()) OnCompleted.Raise(this);
}
void Download::DownloadError() {
  // A local copy, because the event passes the text by reference and a handler may dispose the
  // request meanwhile.
  std::string error = Error();
  if (!OnError.Empty())
    OnError.Raise(this, error);
  else
    engine::Debug::LogError("Error Downloading: '" + error + "'. URL: '" + uri_ + "'");
}

void Download::Cancel() {
  if (disposed_) return;
  finished_ = true;
  // Must come before Dispose, which clears the handlers. Dispose also sets the flag that turns a
  // later Cancel into a no-op.
  DownloadCancel();
  Dispose();
}

void Download::Dispose() {
  disposed_ = true;
  // A routine that is running right now (the caller is one of its event handlers) sees the
  // flag and ends by itself; a suspended one is stopped here.
  if (routine_) {
    // A manager that is gone or being destroyed is left alone.
    if (DownloadManager* host = host_.Get(); host && !host->IsDestroying())
      host->StopCoroutine(routine_);
    routine_ = {};
  }
  if (request_) request_->Dispose();
  OnInit.Clear();
  OnCancel.Clear();
  OnProgress.Clear();
  OnError.Clear();
  OnCompleted.Clear();
}

// [SECTION] DownloadQueue

std::vector<std::shared_ptr<Download>> DownloadQueue::ActiveDownloads() const {
  std::vector<std::shared_ptr<Download>> out;
  for (const auto& d : queue_)
    if (d->Started()) out.push_back(d);
  return out;
}

std::vector<std::shared_ptr<Download>> DownloadQueue::PendingDownloads() const {
  std::vector<std::shared_ptr<Download>> out;
  for (const auto& d : queue_)
    if (!d->Started() && !d->Finished()) out.push_back(d);
  return out;
}

std::vector<std::shared_ptr<Download>> DownloadQueue::FinishedDownloads() const {
  std::vector<std::shared_ptr<Download>> out;
  for (const auto& d : queue_)
    if (d->Finished()) out.push_back(d);
  return out;
}

int DownloadQueue::PendingDownloadCount() const {
  // Running downloads count here but are absent from PendingDownloads(): with one running, one
  // waiting and one finished, this gives 2 and that list holds 1.
  return static_cast<int>(
      std::count_if(queue_.begin(), queue_.end(), [](const auto& d) { return !d->Finished(); }));
}

int DownloadQueue::DownloadedCount() const {
  return static_cast<int>(
      std::count_if(queue_.begin(), queue_.end(), [](const auto& d) { return d->IsDone(); }));
}

int DownloadQueue::FinishedCount() const {
  // With three downloads of which one is unfinished this is 3 - 1 = 2. An empty queue gives 0 of
  // 0, so IsDone() is true for it.
  return DownloadCount() - PendingDownloadCount();
}

void DownloadQueue::AddDownload(std::shared_ptr<Download> download) {
  if (!download) return;
  // Ids follow the order of adding and break ties between equal priorities; an id set earlier is
  // overwritten.
  download->SetId(currentDownloadIndex_++);
  queue_.push_back(std::move(download));
}

void DownloadQueue::AddDownloadRange(const std::vector<std::shared_ptr<Download>>& downloads) {
  for (const auto& d : downloads) AddDownload(d);
}

void DownloadQueue::Start() {
  // Throws std::bad_weak_ptr if the queue is not owned by a shared_ptr.
  DownloadManager::Instance().AddQueue(shared_from_this());
}

void DownloadQueue::Advance() {
  started_ = true;
  auto pending = PendingDownloads();
  if (pending.empty()) return;
  // A High download with id 7 goes before a Normal one with id 2; between two Normal ones, id 2
  // goes before id 5. Only the local copy is sorted, so queue_ keeps its order.
  std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
    const auto byPriority = DownloadManager::SortDownloadByPriority(*a, *b);
    return (byPriority != 0 ? byPriority : DownloadManager::SortDownloadById(*a, *b)) < 0;
  });
  StartDownload(pending.front());
}

void DownloadQueue::StartDownload(const std::shared_ptr<Download>& download) {
  // The handlers hold the queue weakly: a queue let go of never receives its downloads' events.
  std::weak_ptr<DownloadQueue> weak = weak_from_this();
  Subscription s;
  s.download = download;
  s.init = download->OnInit.Add([weak](Download* d) {
    if (auto q = weak.lock()) q->OnItemInit.Raise(q.get(), d);
  });
  s.progress = download->OnProgress.Add([weak](Download* d, float) {
    auto q = weak.lock();
    if (!q) return;
    // Each download weighs the same whatever its size: progress values of 1, 0.5 and 0 give 0.5.
    float sum = 0.0f;
    for (const auto& item : q->queue_) sum += item->Progress();
    q->progress_ = q->queue_.empty() ? 0.0f : sum / static_cast<float>(q->queue_.size());
    q->OnQueueProgress.Raise(q.get(), d, q->progress_);
  });
  s.error = download->OnError.Add([weak](Download* d, const std::string& error) {
    auto q = weak.lock();
    if (!q) return;
    // This subscription makes the download's OnError non-empty, which silences its own log
    // message, so the queue logs when nobody listens to it.
    if (!q->OnQueueError.Empty())
      q->OnQueueError.Raise(q.get(), d, error);
    else
      engine::Debug::LogError("Error Downloading in queue: '" + error + "'. URL: '" + d->Url() +
                              "'");
    q->ItemFinished(d);
  });
  s.completed = download->OnCompleted.Add([weak](Download* d) {
    if (auto q = weak.lock()) q->ItemFinished(d);
  });
  s.cancel = download->OnCancel.Add([weak](Download* d) {
    if (auto q = weak.lock()) q->ItemFinished(d);
  });
  // Stored before Start(true), which can raise OnInit, OnCancel or, for an invalid address,
  // OnCompleted before it returns; ItemFinished must then find the entry to remove.
  subscriptions_.push_back(s);
  download->Start(true);
}

void DownloadQueue::Unsubscribe(Download* download) {
  for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
    auto d = it->download.lock();
    // Entries whose download no longer exists are dropped along the way.
    if (!d || d.get() == download) {
      if (d) {
        d->OnInit.Remove(it->init);
        d->OnProgress.Remove(it->progress);
        d->OnError.Remove(it->error);
        d->OnCompleted.Remove(it->completed);
        d->OnCancel.Remove(it->cancel);
      }
      it = subscriptions_.erase(it);
    } else {
      ++it;
    }
  }
}

void DownloadQueue::ItemFinished(Download* download) {
  // Unsubscribing first means a download reports its end to the queue once; a Cancel after a
  // failure no longer arrives here.
  Unsubscribe(download);
  OnItemDownloaded.Raise(this, download);
}

void DownloadQueue::Cancel() {
  // Keeps the queue alive while the manager drops its reference and handlers run.
  auto self = shared_from_this();
  // Looks the manager up instead of calling Instance(), so cancelling never creates one. An added
  // queue is unwatched before its downloads are cancelled, so they start no WindUp.
  if (auto* manager = engine::FindObjectOfType<DownloadManager>()) manager->RemoveQueue(self);
  auto items = queue_;
  for (const auto& d : items) d->Cancel();
  OnQueueCancel.Raise(this);
}

void DownloadQueue::Dispose() {
  auto items = queue_;
  for (const auto& d : items) {
    // Unlike Cancel, this raises no events and afterwards empties the queue.
    Unsubscribe(d.get());
    d->Dispose();
  }
  queue_.clear();
}

// [SECTION] DownloadManager

DownloadManager& DownloadManager::Instance() {
  // A manager already being destroyed is passed over, and a new one is made.
  if (auto* found = engine::FindObjectOfType<DownloadManager>(); found && !found->isDestroying_)
    return *found;
  auto* go = engine::GameObject::Create("DownloadManager");
  auto* manager = go->AddComponent<DownloadManager>();
  engine::DontDestroyOnLoad(go);
  return *manager;
}

void DownloadManager::Awake() {
  Init();
}

void DownloadManager::Init() {
  currentQueueIndex_ = 0;
  downloadCount_ = 0;
  for (auto& w : watches_) Unwatch(w.queue);
  queues_.clear();
  mainQueue_ = std::make_shared<DownloadQueue>(DownloadQueue::PriorityType::Normal);
  WatchQueue(mainQueue_, true);
  queues_.push_back(mainQueue_);
}

int DownloadManager::QueuedDownloads() const {
  int n = 0;
  for (const auto& q : queues_) n += q->PendingDownloadCount();
  return n;
}

void DownloadManager::WatchQueue(const std::shared_ptr<DownloadQueue>& queue, bool main) {
  QueueWatch w{queue.get(), 0, 0, 0};
  // The handler is stored in the queue's own event, so a shared_ptr captured in it would keep the
  // queue alive forever.
  std::weak_ptr<DownloadQueue> weak = queue;
  w.init = queue->OnItemInit.Add(this, [this](DownloadQueue*, Download*) { ++downloadCount_; });
  w.downloaded = queue->OnItemDownloaded.Add(this, [this, weak](DownloadQueue*, Download*) {
    if (auto q = weak.lock()) StartCoroutine(WindUp(q));
  });
  // Added queues keep an empty completed token, which Unwatch checks for; WindUp removes those
  // queues directly.
  if (main)
    w.completed =
        queue->OnQueueCompleted.Add(this, [this](DownloadQueue* q) { QueueCompleted(q); });
  watches_.push_back(w);
}

void DownloadManager::Unwatch(DownloadQueue* queue) {
  for (auto it = watches_.begin(); it != watches_.end(); ++it)
    if (it->queue == queue) {
      queue->OnItemInit.Remove(it->init);
      queue->OnItemDownloaded.Remove(it->downloaded);
      if (it->completed) queue->OnQueueCompleted.Remove(it->completed);
      watches_.erase(it);
      return;
    }
}

void DownloadManager::QueueCompleted(DownloadQueue* queue) {
  if (queue == mainQueue_.get()) return;  // the main queue stays for the whole run
  // Must precede the erase, which may release the last reference and leave the raw pointer
  // dangling.
  Unwatch(queue);
  queues_.erase(std::remove_if(queues_.begin(), queues_.end(),
                               [queue](const auto& q) { return q.get() == queue; }),
                queues_.end());
}

void DownloadManager::AddDownload(std::shared_ptr<Download> download) {
  mainQueue_->AddDownload(std::move(download));
  // Each call can start one more download: three added singly to an idle manager run side by side,
  // while a queue of three added with AddQueue starts one, and the next after that one ends.
  CheckNextDownload();
}

void DownloadManager::AddQueue(std::shared_ptr<DownloadQueue> queue) {
  // A queue with nothing unfinished is refused, since no download would ever end and trigger its
  // removal.
  if (!queue || queue->PendingDownloadCount() == 0) {
    engine::Debug::LogError("Queue added with no downloads");
    return;
  }
  queue->SetId(currentQueueIndex_++);
  // Watched before scheduling, because OnItemInit can be raised within CheckNextDownload.
  WatchQueue(queue, false);
  queues_.push_back(std::move(queue));
  CheckNextDownload();
}

void DownloadManager::RemoveQueue(const std::shared_ptr<DownloadQueue>& queue) {
  if (queue) QueueCompleted(queue.get());
}

// The by-value shared_ptr keeps the queue alive across the waits. The first wait lets the handlers
// of the ended download return before the queue is removed, and the second delays the next start
// by another frame.
engine::Routine DownloadManager::WindUp(std::shared_ptr<DownloadQueue> queue) {
  co_await engine::NextFrame{};
  if (queue->IsDone()) {
    QueueCompleted(queue.get());
    queue->OnQueueCompleted.Raise(queue.get());
  }
  --downloadCount_;
  co_await engine::NextFrame{};
  CheckNextDownload();
}

std::strong_ordering DownloadManager::SortQueueByPriority(const DownloadQueue& a,
                                                          const DownloadQueue& b) {
  // Compares the enum values, so High (0) sorts before Normal (1).
  return a.Priority() <=> b.Priority();
}
std::strong_ordering DownloadManager::SortQueueById(const DownloadQueue& a,
                                                    const DownloadQueue& b) {
  return a.Id() <=> b.Id();
}
std::strong_ordering DownloadManager::SortDownloadByPriority(const Download& a, const Download& b) {
  return a.Priority() <=> b.Priority();
}
std::strong_ordering DownloadManager::SortDownloadById(const Download& a, const Download& b) {
  return a.Id() <=> b.Id();
}

void DownloadManager::CheckNextDownload() {
  // The first added queue gets id 0, the same as the main queue. At equal priority the stable sort
  // keeps the main queue ahead, as it was inserted first.
  std::stable_sort(queues_.begin(), queues_.end(), [](const auto& a, const auto& b) {
    const auto byPriority = SortQueueByPriority(*a, *b);
    return (byPriority != 0 ? byPriority : SortQueueById(*a, *b)) < 0;
  });
  // The first queue with an unfinished download takes the turn, even if all of its downloads are
  // already running and Advance starts nothing; later queues wait. The return matters, because
  // handlers run by Advance may change queues_ and invalidate the loop.
  for (const auto& q : queues_)
    if (q->PendingDownloadCount() > 0) {
      q->Advance();
      return;
    }
}

void DownloadManager::OnDestroy() {
  // Set first, so that the downloads disposed below do not call StopCoroutine on this manager.
  isDestroying_ = true;
  auto queues = queues_;
  for (const auto& q : queues) q->Dispose();
}

}  // namespace game
